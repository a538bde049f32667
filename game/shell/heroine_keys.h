#pragma once
// The content keys of the four heroines, heroine 1 to 4 in that order. The
// long keys name the gallery labels, the three-letter keys the album pictures
// and the two-letter keys the CG names ("cg_" + key + number).

constexpr int kHeroineCount = 4;

extern const char* const HeroineLabelKeys[kHeroineCount];
extern const char* const HeroineShortKeys[kHeroineCount];
extern const char* const HeroineCgKeys[kHeroineCount];

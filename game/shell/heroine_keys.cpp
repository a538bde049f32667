#include "game/shell/heroine_keys.h"

const char* const HeroineLabelKeys[kHeroineCount] = {"suzuka", "yukino", "misaki", "miyu"};
const char* const HeroineShortKeys[kHeroineCount] = {"suz", "yuk", "mis", "miy"};
// These follow the CG name table: each heroine's own CGs carry her key.
const char* const HeroineCgKeys[kHeroineCount] = {"sz", "yk", "ms", "my"};

#pragma once
// The tables of the zoom into the film and out of it: weights of the new
// view against the trail of the last frame, the source rectangles that
// shrink from the whole picture to the 96 x 72 film frame at (272, 120), the
// whitening, and which of the 41 film pictures shows. Every value is the
// exact truncation of its ease curve (the squares are done in integers, so a
// value that is whole on paper is not cut one low).

#include <array>
#include <cstdint>

#include "graphics/geometry.h"

struct FilmLevels {
    std::int32_t view;
    std::int32_t trail;
};

struct FilmTables {
    // 181 entries each, but the white table (121).
    std::array<FilmLevels, 181> levels;
    std::array<Rect, 181> rects;
    std::array<std::uint8_t, 121> white;
    std::array<std::int32_t, 181> frames;
};

const FilmTables& GetFilmTables();

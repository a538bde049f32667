/*
 * Computes the tables of the film zoom on the first call of GetFilmTables and keeps them for the
 * rest of the run, so references to them stay valid.
 */
#include "game/scenes/film_tables.h"

#include <cmath>

#include "game/transitions/game_screen.h"

namespace {

FilmTables Compute() {
    FilmTables t{};
    // s = (i / 180)^2 = i^2 / 32400.
    for (std::int64_t i = 0; i <= 180; ++i) {
        const std::int64_t s = i * i;
        const std::int64_t rest = 32400 - s;
        // The two weights add up to 255 before truncation: i = 90 gives 96 and 159.
        t.levels[std::size_t(i)] = {std::int32_t(128 * rest / 32400), std::int32_t((127 * rest + 255 * s) / 32400)};
        // Index 179 gives 40, the last of 41 pictures counted from 0. Index 180 gives 41, so a
        // zoom that shows film pictures has to stop before it.
        t.frames[std::size_t(i)] = std::int32_t(41 * i / 180);
    }
    for (std::size_t i = 0; i < 60; ++i) t.rects[i] = Rect{0, 0, game_screen::kWidth, game_screen::kHeight};
    // s = (j / 120)^2 = j^2 / 14400, from the whole picture less its border
    // to the film frame.
    for (std::int64_t j = 0; j <= 120; ++j) {
        const std::int64_t s = j * j;
        const std::int64_t rest = 14400 - s;
        auto ease = [&](std::int64_t from, std::int64_t to) { return std::int32_t((from * rest + to * s) / 14400); };
        // Halfway, at j = 60, the squared ease has covered a quarter of the way: the corners are
        // (68, 30) and (571, 407).
        t.rects[std::size_t(60 + j)] = Rect{ease(1, 272), ease(1, 120), ease(639, 368), ease(479, 192)};
    }
    for (int i = 0; i <= 120; ++i) t.white[std::size_t(i)] = std::uint8_t(255.0 * std::pow(i / 120.0, 2.5));
    return t;
}

}  // namespace

const FilmTables& GetFilmTables() {
    static const FilmTables tables = Compute();
    return tables;
}

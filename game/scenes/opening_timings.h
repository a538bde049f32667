#pragma once
// The timing of the opening's slide show, read from "./cfg/opening_define.txt":
// 44 lines with the duration (in thirtieths of a second) of pictures 0 to 43,
// then the index of the picture whose start begins the whitening. Lines end
// in CR LF; a line holds at most 15 bytes; each is read as optional white
// space, an optional sign and the digits that follow, the rest ignored.
//
// The file is taken whole or not at all: a missing file, fewer than 45
// lines, a line too long, a duration outside 2..kSlideShowEnd, an index
// outside 0..44 or a whitening start at or after the slide show's end give
// the built-in timing for every picture.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr int kOpeningPictures = 45;
// The slide show ends at this tick, where the logo on white takes over.
constexpr std::int32_t kSlideShowEnd = 1590;
// A mark that is never reached: the last picture's interval ends there.
constexpr std::int32_t kNeverMark = 99999999;
constexpr int kOpeningLineMax = 15;

struct OpeningTimings {
    // Start tick of each picture; entry 45 is kNeverMark.
    std::array<std::int32_t, kOpeningPictures + 1> marks{};
    // Index of the mark at which the whitening starts.
    std::int32_t whiteFrom = 0;
};

// The file's bytes parsed; nothing when they do not hold valid timings.
std::optional<OpeningTimings> ParseOpeningTimings(std::string_view bytes);
// 44 pictures of 36 ticks, the whitening from picture 40 on.
OpeningTimings DefaultOpeningTimings();
// The file read and parsed, or the built-in timing.
OpeningTimings LoadOpeningTimings(const char* path);

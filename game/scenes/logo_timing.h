#pragma once
// The timing the logo and the warning share: frames per state. Only the
// fade-in length is read from the table; the hold and the fade-out have the
// same lengths fixed in the scenes' own steps.

#include <cstdint>

namespace logo_timing {

enum State : std::int32_t { kStart = 0, kFadeIn = 1, kHold = 2, kFadeOut = 3, kEnd = 4 };

constexpr std::int32_t kDurations[5] = {1, 60, 90, 60, 1};
constexpr std::int32_t kHoldFrames = 90;
constexpr std::int32_t kFadeOutFrames = 60;

}  // namespace logo_timing

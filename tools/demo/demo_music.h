#pragma once
// The demo's tunes: a bass note and a soft chord each bar, and a plucked
// tune over them, in a key and at a pace of their own, so that the music
// room's tracks are pieces a player can listen to and tell apart.

#include <cstdint>
#include <vector>

namespace demo {

struct Tune {
    double root = 220.0;  // the key's first note, Hz
    bool minor = false;
    int beatsPerMinute = 96;
    int bars = 16;           // of four beats; the last one ends on the key's chord and fades
    std::uint32_t seed = 1;  // picks the tune's notes
};

// Mono 16-bit samples of the tune at rate.
std::vector<std::int16_t> MakeTune(const Tune& tune, std::uint32_t rate);

// The tune's length in seconds.
double TuneSeconds(const Tune& tune);

}  // namespace demo

#pragma once
// Ogg Vorbis files for the demo content: the skit voices are read by the
// game's Ogg plug-in, so they are encoded for real.

#include <cstdint>
#include <vector>

#include "demo_bytes.h"

namespace demo {

// Mono 16-bit samples at rate, encoded at a middling quality; empty when the
// encoder refuses the format.
Bytes EncodeOgg(const std::vector<std::int16_t>& samples, std::uint32_t rate);

// A placeholder voice line: `syllables` short voiced bursts around `pitch`
// Hz, each gliding a little, with short pauses between them, so a line
// sounds like speech in rhythm without words.
std::vector<std::int16_t> MakeVoiceLine(double pitch, int syllables, std::uint32_t rate);

}  // namespace demo

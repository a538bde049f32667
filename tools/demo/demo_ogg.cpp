/*
 * Builds speech-like tone bursts as plain samples and encodes mono samples as Ogg Vorbis, the two
 * steps sharing only the sample rate, which must be the same in both.
 */
#include "demo_ogg.h"

#include <cmath>

#include "tools/shared/ogg_encode.h"

namespace demo {

Bytes EncodeOgg(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
    return ogg_encode::Encode(samples, 1, rate, 0.3f);
}

std::vector<std::int16_t> MakeVoiceLine(double pitch, int syllables, std::uint32_t rate) {
    const double pi = std::acos(-1.0);
    const auto syllable = static_cast<std::size_t>(rate * 0.16);
    const auto pause = static_cast<std::size_t>(rate * 0.05);
    std::vector<std::int16_t> out;
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        // Each syllable has its own vowel colour and a small rise or fall.
        const double start = pitch * (1.0 + 0.08 * ((s * 5) % 3 - 1));
        const double end = start * (s % 2 ? 0.92 : 1.06);
        // Runs 2, 5, 4, 3 and repeats; a whole multiple keeps the overtone in step with the pitch.
        const double formant = 2.0 + (s * 7) % 4;
        for (std::size_t i = 0; i < syllable; ++i) {
            const double t = static_cast<double>(i) / syllable;
            const double f = start + (end - start) * t;
            // Summed sample by sample and carried across syllables, so the gliding frequency never
            // makes the wave jump.
            phase += 2 * pi * f / rate;
            const double envelope = std::sin(pi * t);
            const double v = 0.6 * std::sin(phase) + 0.3 * std::sin(formant * phase) + 0.1 * std::sin(5 * phase);
            // The weights 0.6, 0.3 and 0.1 add up to 1, so a sample stays within half of full
            // scale.
            out.push_back(static_cast<std::int16_t>(std::lround(v * envelope * 0.5 * 32767)));
        }
        out.insert(out.end(), pause, 0);
    }
    return out;
}

}  // namespace demo

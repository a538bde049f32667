#include "demo_music.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
// The chords of each four bars, as steps of the scale: the first, the sixth,
// the fourth and the fifth.
constexpr int kProgression[4] = {0, 5, 3, 4};

// The frequency of scale step `step` (any integer: 7 is the octave above).
double StepFrequency(const Tune& tune, int step) {
    const int* scale = tune.minor ? kMinor : kMajor;
    const int octave = step >= 0 ? step / 7 : (step - 6) / 7;
    const int semitones = 12 * octave + scale[step - 7 * octave];
    return tune.root * std::pow(2.0, semitones / 12.0);
}

// Adds a note from `start` for `length` samples: a sine with two overtones,
// its level rising over `attack` samples and then falling away by `decay`
// (the part of its level left after a second). The sine turns by a rotation
// each sample and its overtones come from it (sin 2x = 2 sin x cos x,
// sin 3x = 3 sin x - 4 sin^3 x): the tunes are made at every build.
void AddNote(std::vector<double>& out, std::size_t start, std::size_t length, double frequency, double level,
             std::size_t attack, double decay, std::uint32_t rate) {
    const double step = 2 * std::acos(-1.0) * frequency / rate;
    const double turnCos = std::cos(step), turnSin = std::sin(step);
    const double fall = std::pow(decay, 1.0 / rate);
    const std::size_t end = std::min(out.size(), start + length);
    const std::size_t fadeOut = std::min<std::size_t>(length / 4, rate / 20);
    double c = 1.0, s = 0.0, envelope = level;
    for (std::size_t i = start; i < end; ++i) {
        const std::size_t n = i - start;
        double shape = envelope;
        if (n < attack) shape *= static_cast<double>(n) / static_cast<double>(attack);
        if (end - i < fadeOut) shape *= static_cast<double>(end - i) / static_cast<double>(fadeOut);
        out[i] += shape * (s + 0.4 * (2 * s * c) + 0.15 * (3 * s - 4 * s * s * s));
        const double nextC = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = nextC;
        envelope *= fall;
    }
}

}  // namespace

double TuneSeconds(const Tune& tune) { return tune.bars * 4 * 60.0 / tune.beatsPerMinute; }

std::vector<std::int16_t> MakeTune(const Tune& tune, std::uint32_t rate) {
    const auto beat = static_cast<std::size_t>(rate * 60.0 / tune.beatsPerMinute);
    const std::size_t bar = 4 * beat;
    std::vector<double> mix(bar * static_cast<std::size_t>(tune.bars), 0.0);
    std::uint32_t draw = tune.seed * 2654435761u + 12345u;
    auto next = [&draw](int n) {
        draw = draw * 1664525u + 1013904223u;
        return static_cast<int>((draw >> 16) % static_cast<std::uint32_t>(n));
    };
    int note = 7;  // the tune's scale step, starting an octave above the key
    for (int b = 0; b < tune.bars; ++b) {
        const bool last = b + 1 == tune.bars;
        const int chord = last ? 0 : kProgression[b % 4];
        const std::size_t at = bar * static_cast<std::size_t>(b);
        AddNote(mix, at, bar, StepFrequency(tune, chord - 7), 0.35, rate / 100, 0.5, rate);
        for (int tone : {0, 2, 4}) AddNote(mix, at, bar, StepFrequency(tune, chord + tone), 0.12, rate / 4, 0.7, rate);
        if (last) {
            AddNote(mix, at, bar, StepFrequency(tune, 7), 0.3, rate / 100, 0.4, rate);
            break;
        }
        // Two notes a beat or one, each a chord tone or a step from the one
        // before, kept within an octave and a half above the key.
        for (int half = 0; half < 8;) {
            const int span = next(3) == 0 ? 2 : 1;
            if (next(2) == 0)
                note = chord + 7 + 2 * next(3);
            else
                note += next(2) == 0 ? 1 : -1;
            note = std::clamp(note, 5, 12);
            AddNote(mix, at + static_cast<std::size_t>(half) * beat / 2,
                    static_cast<std::size_t>(span) * beat / 2 + beat / 4, StepFrequency(tune, note), 0.3, rate / 200,
                    0.2, rate);
            half += span;
        }
    }
    // The last bar fades to nothing.
    const std::size_t fadeStart = mix.size() - bar;
    for (std::size_t i = fadeStart; i < mix.size(); ++i)
        mix[i] *= 1.0 - static_cast<double>(i - fadeStart) / static_cast<double>(bar);
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(mix[i] / peak * 0.35 * 32767));
    return out;
}

}  // namespace demo

// The MIDI synthesiser's library is opened with the first synthesiser, not
// with the program, and a library that cannot be opened is a clear error.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fluidsynth_library.h"
#include "platform/midi_synth.h"

namespace {

bool Mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // The file mapped is the one the name links to (libx.so.3 -> libx.so.3.2.1).
    while (std::getline(maps, line)) {
        if (line.find("/" + file) != std::string::npos) return true;
    }
    return false;
}

TEST(FluidSynthLibrary, OpenedWithTheFirstSynthesiserWhichPlays) {
    if (platform::MidiSynth::SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
    // Alone in its process (as CTest runs it) nothing has opened it yet.
    if (!platform::fluid::Loaded()) {
        EXPECT_FALSE(Mapped(platform::fluid::LibraryFile())) << "mapped with the program";
    }
    std::string error;
    auto synth = platform::MidiSynth::Create(44100, error);
    ASSERT_TRUE(synth) << error;
    EXPECT_TRUE(platform::fluid::Loaded());
    EXPECT_TRUE(Mapped(platform::fluid::LibraryFile()));

    synth->Send(0xC0, 0, 0);
    synth->Send(0x90, 60, 110);
    std::vector<float> mix(2 * 4410, 0.0f);
    synth->Render(mix.data(), 4410, 2, 1.0f);
    float peak = 0;
    for (float sample : mix) peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 1000.0f) << "a note played through the opened library is silent";
    EXPECT_GT(synth->ActiveVoices(), 0);
}

TEST(FluidSynthLibrary, ALibraryThatCannotServeIsAnErrorSayingWhy) {
    std::string error;
    EXPECT_EQ(platform::fluid::LoadFrom("libmorvel-no-such-synth.so.1", error), nullptr);
    EXPECT_NE(error.find("cannot load the MIDI synthesiser library"), std::string::npos) << error;
    EXPECT_NE(error.find("libmorvel-no-such-synth.so.1"), std::string::npos) << error;

    error.clear();
    EXPECT_EQ(platform::fluid::LoadFrom("libm.so.6", error), nullptr);
    EXPECT_NE(error.find("libm.so.6 has no function fluid_set_log_function"), std::string::npos) << error;
}

}  // namespace

// A WAVE file played from ISound through the real backend: SDL's disk audio
// driver writes what the device would play to a file, which must hold the
// file's samples in order.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/file_system.h"
#include "sound/sound_factory.h"

namespace {

// Builds a WAVE file in memory: a 44-byte header, then the samples as interleaved 16-bit stereo.
// Each number is pushed low byte first, as RIFF wants, whatever the host's byte order.
std::vector<std::uint8_t> StereoWave(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    id("RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 4 bytes of "WAVE", 24 of the fmt chunk
    // and 8 of the data chunk's header make 36, plus the samples.
    put32(36 + data);
    id("WAVE");
    id("fmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(176400);
    put16(4);
    put16(16);
    id("data");
    put32(data);
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
    return out;
}

TEST(SdlOutput, AWaveFilePlaysThroughTheAudioDevice) {
    const std::string raw = ::testing::TempDir() + "morvel_sound_disk.raw";
    const std::string wav = ::testing::TempDir() + "morvel_sound_disk.wav";
    std::remove(raw.c_str());
    // SDL reads these variables when its audio starts, so they are set before the backend is
    // chosen and a sound opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    platform::SelectBackend(platform::Backend::Sdl);

    std::vector<std::int16_t> samples(44100 / 5 * 2);  // 200 ms
    // The values run from 1 to 5000 and start again, never 0, so a zero in the output can only be
    // silence around the sound.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 5000 + 1);
    const auto bytes = StereoWave(samples);
    std::ofstream(wav, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        // The inner scope destroys the sound and the factory before the backend is switched and
        // the raw file is read.
        CSoundFactory factory;
        smart_ptr<ISound> sound = factory.Create(platform::SystemPathFromHost(wav));
        ASSERT_EQ(sound->GetType(), 5);
        ASSERT_EQ(sound->GetLength(), 200);
        ASSERT_EQ(sound->Play(), 0);
        // This waits in real time, at most 3000 * 10 ms = 30 s, and leaves as soon as the sound
        // ends.
        for (int i = 0; i < 3000 && sound->IsPlay(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(sound->IsPlay());  // played to its end
    }
    platform::SelectBackend(platform::Backend::Headless);
    unsetenv("SDL_AUDIODRIVER");

    std::ifstream file(raw, std::ios::binary);
    const std::vector<char> heardBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> heard(heardBytes.size() / 2);
    std::memcpy(heard.data(), heardBytes.data(), heard.size() * 2);
    // The device may write silence before the sound begins; as samples[0] is 1, the first non-zero
    // value marks the start.
    std::size_t start = 0;
    while (start < heard.size() && heard[start] == 0) ++start;
    // Of the 44100 / 5 * 2 = 17640 samples, the first 17440 are compared.
    const std::size_t played = samples.size() - 200;  // the last 100 frames are silence
    ASSERT_GE(heard.size(), start + played) << "the device wrote too little";
    for (std::size_t i = 0; i < played; ++i) ASSERT_EQ(heard[start + i], samples[i]) << i;
    std::remove(raw.c_str());
    std::remove(wav.c_str());
}

}  // namespace

// The real backend on SDL's disk driver, which writes what it would play to
// a file: a tone played through the mixer must arrive there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"

namespace {

TEST(SdlAudio, ATonePlaysThroughTheDiskDriver) {
    const std::string path = ::testing::TempDir() + "morvel_sdl_audio.raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        auto device = platform::OpenSdlAudioDevice();
        ASSERT_TRUE(device) << "SDL's disk audio driver did not open";
        auto buffer = device->Mixer().CreateBuffer(platform::MakePcmFormat(44100, 16, 2), 4000);
        void* p = nullptr;
        void* q = nullptr;
        std::uint32_t n = 0;
        std::uint32_t m = 0;
        ASSERT_EQ(buffer->Lock(0, 4000, &p, &n, &q, &m), platform::AudioResult::Ok);
        for (int i = 0; i < 2000; ++i) static_cast<std::int16_t*>(p)[i] = 4321;
        buffer->Unlock(p, n, q, m);
        buffer->Play(true);
        std::uint32_t play = 0;
        for (int i = 0; i < 200 && play == 0; ++i) {
            platform::SleepMs(10);
            buffer->GetCurrentPosition(&play, nullptr);
        }
        EXPECT_GT(play, 0u);  // the device pulled
        platform::SleepMs(50);
    }
    unsetenv("SDL_AUDIODRIVER");
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    std::size_t tone = 0;
    for (std::size_t i = 0; i < bytes.size() / 2; ++i) tone += samples[i] == 4321;
    EXPECT_GT(tone, 1000u);
    std::remove(path.c_str());
}

}  // namespace

// The real backend on SDL's disk driver, which writes what it would play to
// a file: a tone played through the mixer must arrive there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio_device.h"
#include "platform/backend.h"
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

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::size_t ToneSamples(const std::vector<char>& bytes, std::int16_t value) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        count += sample == value;
    }
    return count;
}

// A probe's device is the one the next open gets, not closed and opened
// again: the disk driver names its file when a device opens, so a tone played
// after the file name changed between the probe and the open still lands in
// the probe's file.
TEST(SdlAudio, TheProbedDeviceIsTheOneOpened) {
    const std::string probed = ::testing::TempDir() + "morvel_sdl_probed.raw";
    const std::string second = ::testing::TempDir() + "morvel_sdl_second.raw";
    std::remove(probed.c_str());
    std::remove(second.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    platform::SelectBackend(platform::Backend::Sdl);
    setenv("SDL_DISKAUDIOFILE", probed.c_str(), 1);
    ASSERT_TRUE(platform::AudioDevice::Probe());
    EXPECT_TRUE(platform::AudioDevice::Probe()) << "a second probe finds the kept device";
    setenv("SDL_DISKAUDIOFILE", second.c_str(), 1);
    {
        auto device = platform::AudioDevice::Open();
        ASSERT_TRUE(device);
        auto buffer = device->Mixer().CreateBuffer(platform::MakePcmFormat(44100, 16, 2), 4000);
        void* p = nullptr;
        void* q = nullptr;
        std::uint32_t n = 0;
        std::uint32_t m = 0;
        ASSERT_EQ(buffer->Lock(0, 4000, &p, &n, &q, &m), platform::AudioResult::Ok);
        for (int i = 0; i < 2000; ++i) static_cast<std::int16_t*>(p)[i] = 1234;
        buffer->Unlock(p, n, q, m);
        buffer->Play(true);
        std::uint32_t play = 0;
        for (int i = 0; i < 200 && play == 0; ++i) {
            platform::SleepMs(10);
            buffer->GetCurrentPosition(&play, nullptr);
        }
        EXPECT_GT(play, 0u);
        platform::SleepMs(50);
        // Taken over: the next open is a device of its own.
        auto other = platform::AudioDevice::Open();
        ASSERT_TRUE(other);
        EXPECT_NE(other.get(), device.get());
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_GT(ToneSamples(FileBytes(probed), 1234), 1000u) << "the tone went to the probe's device";
    EXPECT_EQ(ToneSamples(FileBytes(second), 1234), 0u);
    std::remove(probed.c_str());
    std::remove(second.c_str());
}

}  // namespace

// The real backend on SDL's disk driver, which writes what it would play to
// a file: a tone played through the mixer must arrive there.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/clock.h"

namespace {

// What the file holds now (a device still open goes on writing to it).
std::vector<char> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::vector<char> bytes(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::size_t ToneSamples(const std::vector<char>& bytes, std::int16_t value) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        count += sample == value;
    }
    return count;
}

void PlayTone(platform::AudioDevice& device, std::int16_t value) {
    auto buffer = device.Mixer().CreateBuffer(platform::MakePcmFormat(44100, 16, 2), 4000);
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    ASSERT_EQ(buffer->Lock(0, 4000, &p, &n, &q, &m), platform::AudioResult::Ok);
    for (int i = 0; i < 2000; ++i) static_cast<std::int16_t*>(p)[i] = value;
    buffer->Unlock(p, n, q, m);
    buffer->Play(true);
    std::uint32_t play = 0;
    for (int i = 0; i < 3000 && play == 0; ++i) {
        platform::SleepMs(10);
        buffer->GetCurrentPosition(&play, nullptr);
    }
    EXPECT_GT(play, 0u);
    platform::SleepMs(50);
}

TEST(SdlAudio, ATonePlaysThroughTheDiskDriver) {
    const std::string path = ::testing::TempDir() + "morvel_sdl_audio.raw";
    std::remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        auto device = platform::OpenSdlAudioDevice();
        ASSERT_TRUE(device) << "SDL's disk audio driver did not open";
        PlayTone(*device, 4321);
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_GT(ToneSamples(FileBytes(path), 4321), 1000u);
    std::remove(path.c_str());
}

// The disk driver names its file when a device opens: a file name changed
// afterwards shows whether a device was opened again.
class SdlDiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests of the suite may run at once: each has files of its own.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (const char* name : {"first", "second", "third"}) {
            files_.push_back(::testing::TempDir() + "morvel_sdl_" + test + "_" + name + ".raw");
            std::remove(files_.back().c_str());
        }
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        saved_ = platform::ActiveBackend();
        platform::SelectBackend(platform::Backend::Sdl);
    }
    void TearDown() override {
        platform::SelectBackend(saved_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        for (const auto& file : files_) std::remove(file.c_str());
    }
    void NameFile(int index) { setenv("SDL_DISKAUDIOFILE", files_[index].c_str(), 1); }
    std::vector<std::string> files_;
    platform::Backend saved_ = platform::Backend::Headless;
};

// A probe's device is the one the next open gets, not closed and opened
// again; while a device is open a probe opens no second one.
TEST_F(SdlDiskAudio, TheProbedDeviceIsTheOneOpened) {
    NameFile(0);
    ASSERT_TRUE(platform::AudioDevice::Probe());
    NameFile(1);
    EXPECT_TRUE(platform::AudioDevice::Probe()) << "a second probe finds the kept device";
    {
        auto device = platform::AudioDevice::Open();
        ASSERT_TRUE(device);
        PlayTone(*device, 1234);
        EXPECT_TRUE(platform::AudioDevice::Probe());
        EXPECT_FALSE(Exists(files_[1])) << "a probe opened a device while one was open";
        // Taken over: the next open is a device of its own.
        NameFile(2);
        auto other = platform::AudioDevice::Open();
        ASSERT_TRUE(other);
        EXPECT_NE(other.get(), device.get());
        EXPECT_TRUE(Exists(files_[2]));
    }
    EXPECT_GT(ToneSamples(FileBytes(files_[0]), 1234), 1000u) << "the tone went to the probe's device";
}

// Setting the format the device already runs keeps it open (a reopen waits
// for the device's thread); another rate or channel count reopens it.
TEST_F(SdlDiskAudio, OnlyANewRateOrChannelCountReopensTheDevice) {
    NameFile(0);
    auto device = platform::OpenSdlAudioDevice();
    ASSERT_TRUE(device);
    NameFile(1);
    ASSERT_TRUE(device->SetOutputFormat(platform::MakePcmFormat(44100, 16, 2)));
    ASSERT_TRUE(device->SetOutputFormat(platform::MakePcmFormat(44100, 8, 2)));
    EXPECT_EQ(device->OutputFormat().bitsPerSample, 8) << "the format is kept though the device stays";
    EXPECT_FALSE(Exists(files_[1])) << "the same rate and channels reopened the device";
    PlayTone(*device, 2345);

    ASSERT_TRUE(device->SetOutputFormat(platform::MakePcmFormat(22050, 16, 2)));
    EXPECT_TRUE(Exists(files_[1])) << "a new rate did not reopen the device";
    EXPECT_GT(ToneSamples(FileBytes(files_[0]), 2345), 1000u) << "the tone did not reach the first device";
    EXPECT_EQ(device->Mixer().OutputRate(), 22050u);
    NameFile(2);
    ASSERT_TRUE(device->SetOutputFormat(platform::MakePcmFormat(22050, 16, 1)));
    EXPECT_TRUE(Exists(files_[2])) << "a new channel count did not reopen the device";
}

}  // namespace

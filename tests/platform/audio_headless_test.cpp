/*
 * Virtual time drives the headless audio device here: advancing the clock makes the device's mixer
 * produce the frames that fall due at the output rate, and the device counts them and, if asked,
 * keeps their samples. The tests select the headless backend before they open or probe a device,
 * then play a constant tone and look for it in the capture. KeepSamples and SetAvailable are
 * static and outlast a single device, so a test that depends on one sets it itself. Pump replaces
 * the clock once FollowClock is off.
 */
#include "platform/headless/audio_headless.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/headless/virtual_clock.h"

namespace {

using platform::AudioResult;

// Makes a 16-bit stereo buffer holding one constant value. A frame is 4 bytes, or two samples,
// hence frames * 4 bytes and frames * 2 writes. The lock starts at 0 and covers the whole buffer,
// so it cannot wrap and everything lies in the first region.
std::shared_ptr<platform::AudioBuffer> ToneBuffer(platform::AudioDevice& device, std::int16_t value,
                                                  std::uint32_t frames) {
    auto buffer = device.Mixer().CreateBuffer(platform::MakePcmFormat(44100, 16, 2), frames * 4);
    void* p = nullptr;
    void* q = nullptr;
    std::uint32_t n = 0;
    std::uint32_t m = 0;
    buffer->Lock(0, frames * 4, &p, &n, &q, &m);
    for (std::uint32_t i = 0; i < frames * 2; ++i) static_cast<std::int16_t*>(p)[i] = value;
    buffer->Unlock(p, n, q, m);
    return buffer;
}

TEST(HeadlessAudio, TheClockDrivesTheMixerAndEveryFrameIsKept) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::HeadlessAudioDevice::KeepSamples(true);
    // The clock starts at 5000 ms, yet the capture below holds only the 110 ms advanced: the
    // device counts elapsed time, not the absolute reading.
    platform::ScopedVirtualClock clock(5000);
    auto device = platform::AudioDevice::Open();
    ASSERT_TRUE(device);
    auto* headless = dynamic_cast<platform::HeadlessAudioDevice*>(device.get());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(platform::HeadlessAudioDevice::Current().get(), headless);

    auto buffer = ToneBuffer(*device, 777, 44100);
    clock->Advance(10);  // 441 frames of silence
    buffer->Play(true);
    clock->Advance(100);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer->GetCurrentPosition(&play, &write);
    // 100 ms at 44100 Hz is 4410 frames of 4 bytes. The 10 ms before Play do not move the cursor.
    EXPECT_EQ(play, 4410u * 4u);

    const auto captured = headless->Captured();
    ASSERT_EQ(captured.size(), (441u + 4410u) * 2u);
    // Samples are interleaved, so frame n starts at index n * 2. Frame 440 is the last silent one
    // and frame 441 the first of the tone.
    EXPECT_EQ(captured[440 * 2], 0);
    EXPECT_EQ(captured[441 * 2], 777);
    EXPECT_EQ(captured.back(), 777);
    EXPECT_EQ(headless->CapturedFrames(), 441u + 4410u);
}

TEST(HeadlessAudio, PumpingWithoutTheClock) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::HeadlessAudioDevice::KeepSamples(true);
    platform::ScopedVirtualClock clock;
    auto device = platform::AudioDevice::Open();
    auto* headless = dynamic_cast<platform::HeadlessAudioDevice*>(device.get());
    // Once detached from the clock, the device mixes only what Pump asks for, so the whole second
    // below yields no frames.
    headless->FollowClock(false);
    auto buffer = ToneBuffer(*device, -5, 100);
    buffer->Play(false);
    clock->Advance(1000);
    EXPECT_EQ(headless->CapturedFrames(), 0u);
    // Two pumps give 120 frames, or 240 samples. The one-shot buffer has 100 frames, so it ends
    // inside the second pump: sample 199 is its last and 200 is silence.
    headless->Pump(60);
    headless->Pump(60);
    const auto captured = headless->Captured();
    ASSERT_EQ(captured.size(), 240u);
    EXPECT_EQ(captured[199], -5);
    EXPECT_EQ(captured[200], 0);
    EXPECT_FALSE(buffer->IsPlaying());
    // Clearing drops the kept samples but not the running frame count.
    headless->ClearCapture();
    EXPECT_TRUE(headless->Captured().empty());
    EXPECT_EQ(headless->CapturedFrames(), 120u);
}

TEST(HeadlessAudio, OutputFormatChangesTheRate) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::HeadlessAudioDevice::KeepSamples(true);
    platform::ScopedVirtualClock clock;
    auto device = platform::AudioDevice::Open();
    auto* headless = dynamic_cast<platform::HeadlessAudioDevice*>(device.get());
    EXPECT_TRUE(device->SetOutputFormat(platform::MakePcmFormat(22050, 16, 1)));
    EXPECT_EQ(device->OutputFormat().samplesPerSec, 22050u);
    // 12 bits per sample is refused and the format set before stays in force: one second still
    // gives 22050 mono frames.
    EXPECT_FALSE(device->SetOutputFormat(platform::MakePcmFormat(22050, 12, 1)));
    clock->Advance(1000);
    EXPECT_EQ(headless->CapturedFrames(), 22050u);
    EXPECT_EQ(headless->Captured().size(), 22050u);  // mono
}

TEST(HeadlessAudio, ARunThatDoesNotAskKeepsNoSamplesButCountsThem) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::HeadlessAudioDevice::KeepSamples(false);
    platform::ScopedVirtualClock clock;
    auto device = platform::AudioDevice::Open();
    auto* headless = dynamic_cast<platform::HeadlessAudioDevice*>(device.get());
    ASSERT_NE(headless, nullptr);
    auto buffer = ToneBuffer(*device, 300, 44100);
    buffer->Play(true);
    clock->Advance(1000);
    EXPECT_EQ(headless->CapturedFrames(), 44100u);
    EXPECT_TRUE(headless->Captured().empty());
    // The switch also reaches a device that is already open, but only for frames mixed from now
    // on: 10 ms gives 441 frames of two samples.
    platform::HeadlessAudioDevice::KeepSamples(true);
    clock->Advance(10);
    const auto kept = headless->Captured();
    ASSERT_EQ(kept.size(), 441u * 2u) << "kept from the moment it was asked";
    EXPECT_EQ(kept.front(), 300);
    EXPECT_EQ(headless->CapturedFrames(), 44100u + 441u);
}

TEST(HeadlessAudio, AMachineWithoutOutput) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::HeadlessAudioDevice::SetAvailable(false);
    EXPECT_FALSE(platform::AudioDevice::Open());
    EXPECT_FALSE(platform::AudioDevice::Probe());
    // The setting is shared by the whole process. Left at false, it would make later tests fail to
    // open a device.
    platform::HeadlessAudioDevice::SetAvailable(true);
    EXPECT_TRUE(platform::AudioDevice::Probe());
}

TEST(HeadlessAudio, BuffersOutliveTheirDevice) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::ScopedVirtualClock clock;
    auto device = platform::AudioDevice::Open();
    auto buffer = ToneBuffer(*device, 1, 10);
    buffer->Play(true);
    device.reset();
    clock->Advance(100);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    std::uint32_t play = 1;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, nullptr), AudioResult::Ok);
    EXPECT_EQ(play, 0u);  // nothing drives it any more
}

}  // namespace

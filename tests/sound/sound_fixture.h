#pragma once
// A sound factory on the headless output under a virtual clock, with the
// fake readers installed.

#include <gtest/gtest.h>

#include <memory>

#include "fake_stream.h"
#include "platform/backend.h"
#include "platform/headless/audio_headless.h"
#include "platform/headless/virtual_clock.h"
#include "sound/sound_factory.h"

class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        platform::SelectBackend(platform::Backend::Headless);
        platform::HeadlessAudioDevice::KeepSamples(true);
        streams_ = new FakeStreamFactory;
        factory_.GetOptions()->SetStreamFactory(smart_ptr<CSoundStreamFactory>(streams_, true));
    }

    Clip& AddClip(const std::string& name, const Clip& clip) { return streams_->clips[name] = clip; }

    // What the output has produced so far, and the device that made it.
    std::shared_ptr<platform::HeadlessAudioDevice> Output() { return platform::HeadlessAudioDevice::Current(); }
    std::vector<std::int16_t> Heard() { return Output()->Captured(); }

    platform::ScopedVirtualClock clock_{1000};
    FakeStreamFactory* streams_;
    CSoundFactory factory_;
};

/*
 * Picks the sound output of the active backend and ties its mixer to the process-wide volume
 * lines, which set the mixer's gains as soon as it is attached.
 */
#include "platform/audio_device.h"

#include "platform/audio_lines.h"
#include "platform/backend.h"

namespace platform {

AudioDevice::AudioDevice() : mixer_(AudioMixer::Create(44100, 2)), format_(MakePcmFormat(44100, 16, 2)) {
    AudioLines::Instance().Attach(mixer_);
}

std::shared_ptr<AudioDevice> AudioDevice::Open() {
    return ActiveBackend() == Backend::Headless ? OpenHeadlessAudioDevice() : OpenSdlAudioDevice();
}

bool AudioDevice::Probe() {
    return ActiveBackend() == Backend::Headless ? OpenHeadlessAudioDevice() != nullptr : ProbeSdlAudioDevice();
}

bool AudioDevice::SetOutputFormat(const WaveFormat& format) {
    if (!IsMixablePcm(format)) return false;
    // format_ changes only after the backend has accepted, so a refusal leaves the old format
    // reported.
    if (!Reconfigure(format.samplesPerSec, format.channels)) return false;
    format_ = format;
    return true;
}

}  // namespace platform

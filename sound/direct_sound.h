#pragma once
// CDirectSound: the sound output device of the application, on the platform's
// audio device. Its status tells whether it could be opened.

#include <memory>

#include "platform/audio_device.h"

class CDirectSound {
public:
    // Cooperative levels; the platform output is never exclusive, so they
    // are accepted and change nothing.
    static constexpr int kNormalLevel = 1;
    static constexpr int kPriorityLevel = 2;

    CDirectSound();
    virtual ~CDirectSound();
    CDirectSound(const CDirectSound&) = delete;
    CDirectSound& operator=(const CDirectSound&) = delete;

    // 0 ready, 1 the device could not be opened.
    int GetStatus() const { return status_; }
    // 1 when the device is not ready, else 0.
    int SetCooperativeLevel(int level);

    // The platform device; null when the status is not 0.
    platform::AudioDevice* GetDevice() { return device_.get(); }

    // Whether a sound output can be opened; asked once per process.
    static bool CanUseDirectSound();

private:
    std::shared_ptr<platform::AudioDevice> device_;
    int status_ = 1;
};

/*
 * Opens the platform's audio device at construction and keeps the outcome as its status.
 */
#include "sound/direct_sound.h"

CDirectSound::CDirectSound() : device_(platform::AudioDevice::Open()) { status_ = device_ ? 0 : 1; }

CDirectSound::~CDirectSound() = default;

int CDirectSound::SetCooperativeLevel(int /*level*/) { return status_ != 0 ? 1 : 0; }

bool CDirectSound::CanUseDirectSound() {
    // Initialised on the first call only, so later calls reuse that answer.
    static const bool usable = platform::AudioDevice::Probe();
    return usable;
}

/*
 * Holds one implementation, a CStaticSound at first, and replaces it when the stream mode changes,
 * carrying the sound's state across.
 */
#include "sound/wave_sound.h"

#include "sound/static_sound.h"
#include "sound/stream_sound.h"

CWaveSound::CWaveSound(CWaveOutputDirectSound* output) : output_(output) { impl_ = MakeSmart<CStaticSound>(output); }

CWaveSound::~CWaveSound() = default;

int CWaveSound::Stop() {
    // Read before Stop and written back after it, so the volume survives whatever the
    // implementation's Stop does to it.
    savedVolume_ = GetVolume();
    impl_->Stop();
    impl_->SetVolume(savedVolume_);
    return 0;
}

int CWaveSound::Restore() {
    switch (impl_->GetType()) {
        case 3: return static_cast<CStaticSound*>(impl_.get())->Restore();
        case 4: return static_cast<CStreamSound*>(impl_.get())->Restore();
        default: return 0;
    }
}

void CWaveSound::SetStreamMode(bool on) {
    if (on == streamMode_) return;
    streamMode_ = on;
    // Name, loop flag and volume are read before Close, while the old implementation still has its
    // file.
    const std::string name = impl_->GetFileName();
    const bool loop = impl_->IsLoopPlay();
    const int volume = impl_->GetVolume();
    impl_->Close();
    if (on)
        impl_ = MakeSmart<CStreamSound>(output_);
    else
        impl_ = MakeSmart<CStaticSound>(output_);
    impl_->SetLoopPlay(loop);
    impl_->Open(name);
    impl_->SetVolume(volume);
}

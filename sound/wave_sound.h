#pragma once
// CWaveSound: the wave front. It plays a file through the wave output either
// from one buffer holding the whole file (CStaticSound) or by streaming
// (CStreamSound), and forwards every operation to that implementation.

#include <string>

#include "frame/smart_ptr.h"
#include "sound/sound.h"

class CWaveOutputDirectSound;

class CWaveSound : public ISound {
public:
    explicit CWaveSound(CWaveOutputDirectSound* output);
    ~CWaveSound() override;
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;

    int Open(const std::string& name) override { return impl_->Open(name); }
    int Close() override { return impl_->Close(); }
    int Play() override { return impl_->Play(); }
    int Pause() override { return impl_->Pause(); }
    int Replay() override { return impl_->Replay(); }
    // Keeps the volume for the next Play.
    int Stop() override;
    bool IsPlay() override { return impl_->IsPlay(); }
    int SetLoopPlay(bool loop) override { return impl_->SetLoopPlay(loop); }
    bool IsLoopPlay() override { return impl_->IsLoopPlay(); }
    int SetCurrentPos(int ms) override { return impl_->SetCurrentPos(ms); }
    int GetCurrentPos() override { return impl_->GetCurrentPos(); }
    int GetLength() override { return impl_->GetLength(); }
    int SetVolume(int volume) override { return impl_->SetVolume(volume); }
    int GetVolume() override { return impl_->GetVolume(); }
    // 5, whichever implementation plays.
    int GetType() override { return 5; }
    std::string GetFileName() override { return impl_->GetFileName(); }
    virtual int Restore();

    // Switches between loading whole (off) and streaming (on), keeping the
    // name, loop flag and volume; the sound is left stopped.
    void SetStreamMode(bool on);
    bool IsStreamMode() const { return streamMode_; }
    // The implementation (for tests).
    ISound* GetImplementation() { return impl_.get(); }

private:
    smart_ptr<ISound> impl_;
    CWaveOutputDirectSound* output_;
    int savedVolume_ = 0;
    bool streamMode_ = false;
};

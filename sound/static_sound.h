#pragma once
// CStaticSound: a wave sound decoded whole, once, into one secondary buffer
// of exactly its length (sound effects, short voices).

#include <cstdint>
#include <string>

#include "frame/smart_ptr.h"
#include "sound/sound.h"
#include "sound/sound_buffer.h"

class CWaveOutputDirectSound;

class CStaticSound : public ISound {
public:
    // Largest buffer a sound may ask for (256 MiB less one byte).
    static constexpr std::uint64_t kMaxBufferBytes = 0x0FFFFFFF;

    explicit CStaticSound(CWaveOutputDirectSound* output);
    ~CStaticSound() override;
    CStaticSound(const CStaticSound&) = delete;
    CStaticSound& operator=(const CStaticSound&) = delete;

    // 0 loaded (also for an empty name or a file no reader knows), 7 no
    // buffer for it, 8 lock failed, 10 unlock failed.
    int Open(const std::string& name) override;
    int Close() override;
    int Play() override;
    int Pause() override;
    int Replay() override;
    int Stop() override;
    bool IsPlay() override;
    int SetLoopPlay(bool loop) override;
    bool IsLoopPlay() override;
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;
    int GetType() override { return 3; }
    std::string GetFileName() override;
    // Reloads a buffer the device lost; the sound is not started.
    virtual int Restore();

    // The buffer (for tests).
    smart_ptr<CDirectSoundBuffer> GetSoundBuffer() { return buffer_; }

private:
    smart_ptr<CDirectSoundBuffer> buffer_;
    std::string name_;
    int pauseCount_ = 0;
    bool loop_ = false;
    std::uint32_t bytesPerSecond_ = 0;
    int length_ = 0;
    CWaveOutputDirectSound* output_;
};

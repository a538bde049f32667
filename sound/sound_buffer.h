#pragma once
// The sound buffers of the wave output: integer results throughout (0 done,
// 1 no buffer, 2 the device refused, unless said otherwise). A secondary
// buffer holds sound data and plays it through the mixer; the primary
// buffer stands for the output itself; the null buffer answers -1 to
// everything, so whatever depends on it stays silent.

#include <cstdint>
#include <memory>

#include "frame/smart_ptr.h"
#include "platform/audio_buffer.h"
#include "platform/audio_format.h"

class CDirectSound;
class CSoundBufferOptions;

class CDirectSoundBuffer {
public:
    // Buffer capability flags, as a secondary buffer is created with.
    static constexpr std::uint32_t kCtrlFrequency = 0x20;
    static constexpr std::uint32_t kCtrlPan = 0x40;
    static constexpr std::uint32_t kCtrlVolume = 0x80;
    static constexpr std::uint32_t kLocSoftware = 0x08;
    static constexpr std::uint32_t kGlobalFocus = 0x8000;

    explicit CDirectSoundBuffer(CDirectSound* device) : device_(device) {}
    virtual ~CDirectSoundBuffer() = default;
    CDirectSoundBuffer(const CDirectSoundBuffer&) = delete;
    CDirectSoundBuffer& operator=(const CDirectSoundBuffer&) = delete;

    // 1 for a real buffer, 0 for the null buffer.
    virtual int IsValid() { return 1; }
    // Makes the buffer: bytes of format, optionally cleared, with the
    // capabilities the options ask for (the primary buffer ignores them).
    virtual int Create(std::uint32_t bytes, const platform::WaveFormat* format, bool zeroFill,
                       const smart_ptr<CSoundBufferOptions>& options) = 0;
    virtual smart_ptr<CDirectSoundBuffer> Duplicate() = 0;
    // 0 no buffer, 1 lost, 2 stopped, 3 playing.
    virtual int GetStatus();
    virtual int SetFormat(const platform::WaveFormat* format);
    virtual int GetFormat(platform::WaveFormat* format);
    virtual int SetCurrentPosition(std::uint32_t bytes);
    virtual int GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);
    virtual int SetVolume(int volume);
    virtual int GetVolume(int* volume);
    virtual int SetPan(int pan);
    virtual int GetPan(int* pan);
    virtual int SetFrequency(std::uint32_t hz);
    virtual int GetFrequency(std::uint32_t* hz);
    // A lost buffer is restored and locked once more; any failure is 2.
    virtual int Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
                     std::uint32_t* secondBytes);
    virtual int Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes);
    // 2 when the buffer is lost, 3 on any other failure.
    virtual int Play(bool loop);
    virtual int Stop();
    virtual int Restore();

    // The platform buffer (null before Create); for tests and duplicates.
    std::shared_ptr<platform::AudioBuffer> GetBuffer() { return buffer_; }

protected:
    std::shared_ptr<platform::AudioBuffer> buffer_;
    CDirectSound* device_;
    std::uint32_t flags_ = 0;
};

class CPrimarySoundBuffer : public CDirectSoundBuffer {
public:
    using CDirectSoundBuffer::CDirectSoundBuffer;
    int Create(std::uint32_t bytes, const platform::WaveFormat* format, bool zeroFill,
               const smart_ptr<CSoundBufferOptions>& options) override;
    smart_ptr<CDirectSoundBuffer> Duplicate() override;
    int GetStatus() override;
    int SetFormat(const platform::WaveFormat* format) override;
    int GetFormat(platform::WaveFormat* format) override;
    // The master gain of the whole output.
    int SetVolume(int volume) override;
    int GetVolume(int* volume) override;
    int Play(bool loop) override;
    int Stop() override;

private:
    bool created_ = false;
    int volume_ = 0;
};

class CSecondarySoundBuffer : public CDirectSoundBuffer {
public:
    using CDirectSoundBuffer::CDirectSoundBuffer;
    // Flags kCtrlVolume | kLocSoftware, plus kGlobalFocus, kCtrlPan and
    // kCtrlFrequency when the options ask. 1 the buffer could not be made,
    // 2 / 3 the clearing lock / unlock failed.
    int Create(std::uint32_t bytes, const platform::WaveFormat* format, bool zeroFill,
               const smart_ptr<CSoundBufferOptions>& options) override;
    smart_ptr<CDirectSoundBuffer> Duplicate() override;
    std::uint32_t GetFlags() const { return flags_; }
};

class CNullSoundBuffer : public CDirectSoundBuffer {
public:
    CNullSoundBuffer() : CDirectSoundBuffer(nullptr) {}
    int IsValid() override { return 0; }
    int Create(std::uint32_t, const platform::WaveFormat*, bool, const smart_ptr<CSoundBufferOptions>&) override {
        return -1;
    }
    smart_ptr<CDirectSoundBuffer> Duplicate() override;
    int GetStatus() override { return -1; }
    int SetFormat(const platform::WaveFormat*) override { return -1; }
    int GetFormat(platform::WaveFormat*) override { return -1; }
    int SetCurrentPosition(std::uint32_t) override { return -1; }
    int GetCurrentPosition(std::uint32_t*, std::uint32_t*) override { return -1; }
    int SetVolume(int) override { return -1; }
    int GetVolume(int*) override { return -1; }
    int SetPan(int) override { return -1; }
    int GetPan(int*) override { return -1; }
    int SetFrequency(std::uint32_t) override { return -1; }
    int GetFrequency(std::uint32_t*) override { return -1; }
    int Lock(std::uint32_t, std::uint32_t, void**, std::uint32_t*, void**, std::uint32_t*) override { return -1; }
    int Unlock(void*, std::uint32_t, void*, std::uint32_t) override { return -1; }
    int Play(bool) override { return -1; }
    int Stop() override { return -1; }
    int Restore() override { return -1; }
};

// A handle to a new null buffer.
smart_ptr<CDirectSoundBuffer> MakeNullSoundBuffer();

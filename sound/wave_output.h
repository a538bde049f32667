#pragma once
// CWaveOutputDirectSound: the wave output on the sound device. It owns the
// primary buffer and its format, makes secondary buffers for the wave
// sounds, hands out the buffer options with the stream factory, and keeps the
// static wave sounds whose buffers it restores when the application becomes
// active again.

#include <cstdint>
#include <list>

#include "frame/smart_ptr.h"
#include "frame/window_hook.h"
#include "sound/sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_buffer_options.h"

class CDirectSound;

// What every wave output shares: the sounds to restore and the options.
class CWaveOutput {
public:
    CWaveOutput();
    virtual ~CWaveOutput() = default;

protected:
    std::list<ISound*> sounds_;
    smart_ptr<CSoundBufferOptions> options_;
};

class CWaveOutputDirectSound : public CWaveOutput, public IWindowHook {
public:
    // The application was activated or deactivated (wParam says which).
    static constexpr std::uint32_t kActivateAppMessage = platform::msg::kActivateApp;

    // Raises CSyntaxException when device is null. Hooks the calling
    // thread's application window, when there is one, until destruction.
    explicit CWaveOutputDirectSound(CDirectSound* device);
    ~CWaveOutputDirectSound() override;
    CWaveOutputDirectSound(const CWaveOutputDirectSound&) = delete;
    CWaveOutputDirectSound& operator=(const CWaveOutputDirectSound&) = delete;

    virtual bool IsWaveOutput() { return true; }
    virtual smart_ptr<CDirectSoundBuffer> NewSoundBuffer() { return CreateSoundBuffer(); }
    virtual smart_ptr<CSoundBufferOptions> GetOptions() { return options_; }
    virtual void SetOptions(smart_ptr<CSoundBufferOptions> options);
    virtual std::list<ISound*>& GetSoundList() { return sounds_; }
    // Lists static wave sounds (kind 3) only: 0 listed, 1 refused.
    virtual int AddSound(ISound* sound);
    // 0 removed, 1 not on the list.
    virtual int RemoveSound(ISound* sound);
    // The output format: (rate + 1) × 11025 Hz, bits × 8 + 8 bits, stereo or
    // mono. 0 already so, 1 the device refused priority, 2 the format was
    // refused, 3 set (or the device is not ready).
    virtual int SetFormat(int rate, int bits, bool stereo);
    // A secondary buffer, not yet created; a null buffer without a device.
    virtual smart_ptr<CDirectSoundBuffer> CreateSoundBuffer();

    // The window-message hook: activation restores the listed sounds.
    // Always 0, so the message goes on.
    virtual int OnMessage(WindowHandle window, std::uint32_t message, platform::MessageWParam wParam,
                          platform::MessageLParam lParam);
    std::int32_t WndProc(WindowHandle window, std::uint32_t message, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override {
        return OnMessage(window, message, wParam, lParam);
    }

private:
    void RestoreSounds();

    CDirectSound* device_;
    smart_ptr<CPrimarySoundBuffer> primary_;
    int formatKey_ = -1;
};

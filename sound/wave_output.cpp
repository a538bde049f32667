/*
 * Sets the format of the primary buffer, hands out secondary buffers and keeps the list of static
 * sounds to restore. A format change and the window message for activation both end in
 * RestoreSounds, which walks that list. The list holds bare pointers, so a sound has to be removed
 * before it is destroyed.
 */
#include "sound/wave_output.h"

#include "frame/app_manager.h"
#include "frame/exceptions.h"
#include "sound/direct_sound.h"
#include "sound/static_sound.h"

CWaveOutput::CWaveOutput() {
    options_ = MakeSmart<CSoundBufferOptions>();
    options_->SetStreamFactory(MakeSmart<CSoundStreamFactory>());
}

CWaveOutputDirectSound::CWaveOutputDirectSound(CDirectSound* device) : device_(device) {
    // Thrown before Hook, since a constructor that throws gets no destructor call and so no
    // Unhook.
    if (!device) throw CSyntaxException("引数がNULLなのでCWaveOutputDirectSoundのコンストラクトが出来ません");
    primary_ = MakeSmart<CPrimarySoundBuffer>(device);
    CAppManager::GetInstance()->Hook(this);
}

CWaveOutputDirectSound::~CWaveOutputDirectSound() { CAppManager::GetInstance()->Unhook(this); }

void CWaveOutputDirectSound::SetOptions(smart_ptr<CSoundBufferOptions> options) {
    if (options == options_) return;
    options_ = options;
}

int CWaveOutputDirectSound::AddSound(ISound* sound) {
    if (!sound || sound->GetType() != 3) return 1;
    sounds_.push_back(sound);
    return 0;
}

int CWaveOutputDirectSound::RemoveSound(ISound* sound) {
    for (auto it = sounds_.begin(); it != sounds_.end(); ++it) {
        if (*it == sound) {
            // erase invalidates the iterator, so the walk ends here; a sound listed twice loses
            // one entry per call.
            sounds_.erase(it);
            return 0;
        }
    }
    return 1;
}

int CWaveOutputDirectSound::SetFormat(int rate, int bits, bool stereo) {
    // Packs the request into one number: rate 1, bits 1, stereo gives 1 + (1 + 2) * 2 = 7, for
    // 22050 Hz and 16 bits. With bits 0 or 1, no two formats share a key.
    const int key = (stereo ? 1 : 0) + (bits + 2 * rate) * 2;
    if (key == formatKey_) return 0;
    // This 3 leaves formatKey_ as it was, so the same request is tried again on the next call.
    if (device_->GetStatus() != 0) return 3;
    if (device_->SetCooperativeLevel(CDirectSound::kPriorityLevel) != 0) return 1;
    if (formatKey_ == -1 && primary_->Create(0, nullptr, false, smart_ptr<CSoundBufferOptions>()) != 0) return 2;
    const long long samples = (static_cast<long long>(rate) + 1) * 11025;
    const long long width = static_cast<long long>(bits) * 8 + 8;
    if (samples <= 0 || samples > platform::kMaxBufferRate || width <= 0 || width > 16) return 2;
    const platform::WaveFormat format =
        platform::MakePcmFormat(static_cast<std::uint32_t>(samples), static_cast<std::uint16_t>(width), stereo ? 2 : 1);
    if (primary_->SetFormat(&format) != 0) return 2;
    formatKey_ = key;
    RestoreSounds();
    return 3;
}

smart_ptr<CDirectSoundBuffer> CWaveOutputDirectSound::CreateSoundBuffer() {
    if (device_->GetStatus() != 0) return MakeNullSoundBuffer();
    return MakeSmart<CSecondarySoundBuffer>(device_);
}

int CWaveOutputDirectSound::OnMessage(WindowHandle, std::uint32_t message, platform::MessageWParam wParam,
                                      platform::MessageLParam) {
    if (message == kActivateAppMessage && wParam != 0) RestoreSounds();
    return 0;
}

void CWaveOutputDirectSound::RestoreSounds() {
    // Only static wave sounds are ever listed (AddSound refuses the rest).
    for (ISound* sound : sounds_) static_cast<CStaticSound*>(sound)->Restore();
}

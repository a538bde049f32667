/*
 * Plays one entry of a sound list at a time and tracks it by number, with -1 for none. The play
 * calls check the index, end the running sound with Stop and go through Start, which records the
 * number and loop flag before anything sounds. Pause moves the number from current_ to previous_
 * and Resume moves it back.
 */
#include "game/shell/sound_player.h"

#include "frame/exceptions.h"

namespace {

// Switches the factory to the player's stream mode for the life of a start.
class StreamModeScope {
public:
    // The old mode is put back however the scope is left, a throw included, because other players
    // can share the factory. Without a factory both ends do nothing.
    StreamModeScope(const smart_ptr<CSoundFactory>& factory, bool streamMode) : factory_(factory) {
        if (!factory_) return;
        saved_ = factory_->IsStreamMode();
        factory_->SetStreamMode(streamMode);
    }
    ~StreamModeScope() {
        if (factory_) factory_->SetStreamMode(saved_);
    }
    StreamModeScope(const StreamModeScope&) = delete;
    StreamModeScope& operator=(const StreamModeScope&) = delete;

private:
    smart_ptr<CSoundFactory> factory_;
    bool saved_ = false;
};

}  // namespace

CSoundPlayer::CSoundPlayer(smart_ptr<CVolumeMixer> mixer) : mixer_(mixer) {
    if (!mixer_) mixer_ = MakeSmart<CVolumeMixer>();
}

CSoundPlayer::~CSoundPlayer() = default;

void CSoundPlayer::CheckIndex(int n) {
    // Valid numbers run from 0 to the count less one, so an empty list refuses each index.
    if (n < 0 || n >= GetCount()) throw CIndexOutOfBoundsException(DescribeMissingEntry(n));
}

void CSoundPlayer::Start(int n, bool loop) {
    if (smart_ptr<ISound> sound = Get(n)) sound->SetLoopPlay(loop);
    current_ = n;
    loop_ = loop;
    // The number is already recorded here, so SetEnable can start this sound when the player is
    // switched on.
    if (!enabled_) return;
    int mapped = n;
    GetIndexMap()->Map(mapped);
    if (smart_ptr<ISound> sound = Get(mapped)) {
        sound->SetVolume(volume_);
        sound->Play();
    }
}

void CSoundPlayer::Play(int n) {
    CheckIndex(n);
    StreamModeScope scope(factory_, streamMode_);
    if (current_ == n) return;
    Stop();
    Start(n, true);
}

void CSoundPlayer::PlayLoop(int n) {
    CheckIndex(n);
    StreamModeScope scope(factory_, streamMode_);
    Stop();
    Start(n, true);
}

void CSoundPlayer::PlayOnceIfChanged(int n) {
    CheckIndex(n);
    if (current_ == n) return;
    PlayOnce(n);
}

void CSoundPlayer::PlayOnce(int n) {
    CheckIndex(n);
    Stop();
    StreamModeScope scope(factory_, streamMode_);
    Start(n, false);
}

void CSoundPlayer::Stop() {
    // Cleared even when nothing is current: a stop after a pause also forgets the paused sound,
    // and Resume then has nothing to start.
    previous_ = -1;
    if (current_ == -1) return;
    if (smart_ptr<ISound> sound = Get(current_)) sound->Stop();
    mixer_->FadeStopAll();
    mixer_->FadeStop(1);
    current_ = -1;
}

void CSoundPlayer::Pause() {
    if (current_ == -1) return;
    if (smart_ptr<ISound> sound = Get(current_)) sound->Pause();
    mixer_->FadeStopAll();
    previous_ = current_;
    current_ = -1;
}

void CSoundPlayer::Resume() {
    current_ = previous_;
    previous_ = -1;
    if (!enabled_ || current_ == -1) return;
    if (smart_ptr<ISound> sound = Get(current_)) sound->Replay();
    int mapped = current_;
    GetIndexMap()->Map(mapped);
    current_ = mapped;
}

void CSoundPlayer::SetEnable(bool enable) {
    const bool wasEnabled = enabled_;
    enabled_ = enable;
    if (!enable) {
        // Stop resets current_ to -1, so the number is saved and put back: with 4 playing,
        // switching off leaves current_ at 4, and switching on calls PlayLoop(4).
        const int keep = current_;
        Stop();
        current_ = keep;
    } else if (!wasEnabled && current_ != -1) {
        PlayLoop(current_);
    }
}

void CSoundPlayer::SetVolume(int volume) {
    volume_ = volume;
    // The volume is stored before this test, so one set in silence still reaches the next start.
    if (current_ < 0) return;
    if (smart_ptr<ISound> sound = Get(current_)) sound->SetVolume(volume);
}

bool CSoundPlayer::QuerySound(int n) {
    CheckIndex(n);
    smart_ptr<ISound> sound = Get(n);
    return sound && sound->IsPlay();
}

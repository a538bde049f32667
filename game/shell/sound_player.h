#pragma once
// CSoundPlayer: plays one sound at a time out of a numbered list: the game's
// background music. It keeps the index of the sound playing (current), the
// index of a paused one (previous), the volume every start gets, an enable
// switch (while off it records what should play but keeps silent) and the
// stream mode the factory is switched to while the player makes a sound.
// Play operations and QuerySound refuse an index outside the list with
// CIndexOutOfBoundsException.

#include <cstdint>

#include "frame/smart_ptr.h"
#include "sound/sound_loader.h"
#include "sound/volume_mixer.h"

class CSoundPlayer : public CSoundLoader {
public:
    // The game's mixer, whose fades a stop or pause ends; without one the
    // player makes one of its own.
    explicit CSoundPlayer(smart_ptr<CVolumeMixer> mixer = smart_ptr<CVolumeMixer>());
    ~CSoundPlayer() override;

    // Looping; nothing happens when n is current already.
    void Play(int n);
    // Looping, restarted even when current.
    void PlayLoop(int n);
    // Once; nothing happens when n is current already.
    void PlayOnceIfChanged(int n);
    // Once, restarted even when current.
    void PlayOnce(int n);
    // Stops the current sound and forgets both indices.
    void Stop();
    void Pause();
    void Resume();
    // Off keeps the current index silent; on again restarts it looping.
    void SetEnable(bool enable);
    // Applied to the current sound at once and to every sound started later.
    void SetVolume(int volume);
    bool QuerySound(int n);

    void SetStreamMode(bool streamMode) { streamMode_ = streamMode; }
    int GetCurrent() const { return current_; }
    int GetPrevious() const { return previous_; }
    bool IsLoop() const { return loop_; }
    int GetVolume() const { return volume_; }
    bool IsEnabled() const { return enabled_; }
    // The volume control through which music fades run.
    smart_ptr<CVolumeMixer> GetMixer() const { return mixer_; }

private:
    void CheckIndex(int n);
    // Steps 3 to 5 of a start: loop flag, current, and the sound itself when enabled.
    void Start(int n, bool loop);

    std::int32_t current_ = -1;
    std::int32_t previous_ = -1;
    bool loop_ = true;
    std::int32_t volume_ = 0;
    smart_ptr<CVolumeMixer> mixer_;
    bool streamMode_ = false;
    bool enabled_ = true;
};

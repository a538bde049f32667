#pragma once
// CSoundListPlayer: plays the sounds of a numbered list on request. A
// request starts its sound in the next frame step (OnMove), with the
// player's volume; requests for the same entry within m_startDelay frames of
// a start give no second start; an entry can also be played a number of
// times with a pause of some frames between the playbacks. Indices outside
// the list are ignored.

#include <vector>

#include "frame/counter_step.h"
#include "sound/sound_loader.h"

class CSoundListPlayer : public CSoundLoader {
public:
    CSoundListPlayer() = default;
    ~CSoundListPlayer() override = default;

    // Arms entry n when it is idle; the sound will not loop.
    void Play(int n);
    // Arms entry n when it is idle and its sound does not play.
    void PlayIfStopped(int n);
    // The same, but the sound loops (also when it already plays).
    void PlayLoopIfStopped(int n);
    // Plays entry n count times, waiting interval frames without sound
    // before each playback. Nothing starts in this call.
    void PlayRepeat(int n, int count, int interval);
    // Always works, also while disabled or muted.
    void Stop(int n);
    // Every entry becomes idle; sounds that play go on.
    void ResetPlayState();
    // Starts the armed entries at once (instead of in the next OnMove), then
    // every entry becomes idle.
    void StartPending();
    // The frame step.
    void OnMove();

    void OnSetSize(int count) override;
    void Clear() override;

    // Per entry: 0 idle; > 0 armed (m_startDelay) or just started; < 0 the
    // playbacks of a repeat still to come.
    std::vector<int> m_countdown;
    std::vector<CWrapCounter> m_pause;
    bool m_mute = false;
    int m_startDelay = 5;
    // Hundredths of a decibel, set before every start.
    int m_volume = 0;
    bool m_enabled = true;

private:
    bool Active() const { return m_enabled && !m_mute; }
    bool InRange(int n) const { return n >= 0 && static_cast<std::size_t>(n) < m_countdown.size(); }
    // The request's common part; loop is the flag the sound gets.
    void Arm(int n, bool onlyIfStopped, bool loop);
    void Start(int n);
};

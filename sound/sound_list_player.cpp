/*
 * Requests only set a countdown for their entry, and OnMove turns countdowns into starts. A
 * positive countdown starts its sound when it equals m_startDelay and then runs down to 0, holding
 * off further requests; a negative one counts the playbacks a repeat still owes. While the player
 * is disabled or muted, OnMove leaves the countdowns as they are. m_countdown and m_pause share
 * one index, so their sizes must stay equal.
 */
#include "sound/sound_list_player.h"

void CSoundListPlayer::Arm(int n, bool onlyIfStopped, bool loop) {
    if (!Active() || !InRange(n)) return;
    smart_ptr<ISound> sound = Get(n);
    // A running repeat (negative countdown) also blocks the request, but the loop flag is still
    // set below.
    if (m_countdown[n] == 0 && !(onlyIfStopped && sound && sound->IsPlay())) m_countdown[n] = m_startDelay;
    if (sound) sound->SetLoopPlay(loop);
}

void CSoundListPlayer::Play(int n) { Arm(n, false, false); }
void CSoundListPlayer::PlayIfStopped(int n) { Arm(n, true, false); }
void CSoundListPlayer::PlayLoopIfStopped(int n) { Arm(n, true, true); }

void CSoundListPlayer::PlayRepeat(int n, int count, int interval) {
    if (!Active() || !InRange(n)) return;
    m_countdown[n] = -count;
    m_pause[n].Set(0, interval, 1);
    m_pause[n].subStep = 0;
    m_pause[n].current = interval;
    if (smart_ptr<ISound> sound = Get(n)) sound->SetLoopPlay(false);
}

void CSoundListPlayer::Stop(int n) {
    if (!InRange(n)) return;
    m_countdown[n] = 0;
    if (smart_ptr<ISound> sound = Get(n)) sound->Stop();
}

void CSoundListPlayer::ResetPlayState() {
    for (int& countdown : m_countdown) countdown = 0;
}

void CSoundListPlayer::Start(int n) {
    if (smart_ptr<ISound> sound = Get(n)) {
        sound->SetVolume(m_volume);
        sound->Play();
    }
}

void CSoundListPlayer::StartPending() {
    if (!Active()) return;
    for (std::size_t i = 0; i < m_countdown.size(); ++i)
        if (m_countdown[i] != 0 && m_countdown[i] == m_startDelay) Start(static_cast<int>(i));
    // This drops unfinished repeats too, not just the entries started above.
    ResetPlayState();
}

void CSoundListPlayer::OnMove() {
    if (!Active()) return;
    for (std::size_t i = 0; i < m_countdown.size(); ++i) {
        const int n = static_cast<int>(i);
        // An idle entry never starts, whatever m_startDelay holds.
        if (m_countdown[i] != 0 && m_countdown[i] == m_startDelay) Start(n);
        // With a delay of 5, the start frame leaves 4 and the entry is idle again after five
        // steps.
        if (m_countdown[i] > 0) {
            --m_countdown[i];
        } else if (m_countdown[i] < 0) {
            smart_ptr<ISound> sound = Get(n);
            // The pause advances only in frames without sound, so a long playback does not use up
            // the interval.
            if (sound && sound->IsPlay()) continue;
            CWrapCounter& pause = m_pause[i];
            pause.Inc();
            if (pause.current == pause.end) {
                Start(n);
                ++m_countdown[i];
                pause.current = pause.start;
                pause.subStep = 0;
            }
        }
    }
}

void CSoundListPlayer::OnSetSize(int count) {
    const std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
    m_countdown.assign(size, 0);
    m_pause.assign(size, CWrapCounter());
    ResetPlayState();
    CSoundLoader::OnSetSize(count);
}

void CSoundListPlayer::Clear() {
    m_countdown.clear();
    m_pause.clear();
    CSoundLoader::Clear();
}

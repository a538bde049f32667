#pragma once
// The two MIDI sounds. Both read the whole file through CFile (so MIDI files
// may lie in archives) and play it on the factory's MIDI device; they differ
// in what their operations mean:
//  - CMIDIOutputDM (kind 2): Stop is Pause and keeps the position for
//    Replay; Play starts from the beginning; looping is seamless; the volume
//    is the device's master volume.
//  - CMIDIOutputMCI (kind 1): the device opens on first use; Stop keeps the
//    position; a loop restarts from the beginning when the piece completes;
//    the volume cannot be set.

#include <memory>
#include <string>

#include "frame/file.h"
#include "sound/direct_music.h"
#include "sound/sound.h"

class CMIDIOutputDM : public ISound {
public:
    explicit CMIDIOutputDM(CDirectMusic* device);
    ~CMIDIOutputDM() override;

    // 1 the file cannot be read; 2 it is no playable MIDI file.
    int Open(const std::string& name) override;
    int Close() override;
    // -2 nothing open.
    int Play() override;
    int Pause() override { return Stop(); }
    int Replay() override;
    int Stop() override;
    bool IsPlay() override;
    int SetLoopPlay(bool loop) override;
    bool IsLoopPlay() override { return loop_; }
    // Moves to ms and plays on from there, also from a pause. -1 nothing
    // open, -2 a piece of no length.
    int SetCurrentPos(int ms) override;
    // -2 not playing.
    int GetCurrentPos() override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;
    int GetType() override { return 2; }
    std::string GetFileName() override { return file_.GetName(); }

    // Whether MIDI can be played at all (a synthesiser and a sound font).
    static bool CanUseMIDI();

private:
    bool Usable() const;
    void StartAt(std::uint64_t ms);

    CFile file_;
    std::uint64_t resumeMs_ = 0;
    int pauseCount_ = 0;
    bool loop_ = false;
    std::shared_ptr<const CMidiFile> sequence_;
    std::unique_ptr<CMidiPlayback> playback_;
    CDirectMusic* device_;
};

class CMIDIOutputMCI : public ISound {
public:
    // The completion notice of the sequencer, and its success code.
    static constexpr std::uint32_t kNotifyMessage = 953;
    static constexpr std::uintptr_t kNotifySuccessful = 1;

    explicit CMIDIOutputMCI(CDirectMusic* device);
    ~CMIDIOutputMCI() override;

    // 1 the file cannot be read; 2 it is no playable MIDI file.
    int Open(const std::string& name) override;
    int Close() override;
    // 1 the device cannot open.
    int Play() override;
    int Pause() override { return Stop(); }
    int Replay() override;
    // 1 no device open.
    int Stop() override;
    bool IsPlay() override;
    int SetLoopPlay(bool loop) override;
    bool IsLoopPlay() override { return loop_; }
    // -1 no device open.
    int SetCurrentPos(int ms) override;
    int GetCurrentPos() override;
    int GetLength() override;
    // Not supported: -1, and the volume stays.
    int SetVolume(int) override { return -1; }
    int GetVolume() override { return 0; }
    int GetType() override { return 1; }
    std::string GetFileName() override { return file_.GetName(); }

    // The completion notice (kNotifyMessage with kNotifySuccessful for this
    // sound's device): a loop starts again, otherwise the sound stops. 1
    // handled, 0 not this sound's message.
    int OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    int OpenDevice();
    // Delivers the completion notice of a piece that ran to its end.
    void Poll();

    CFile file_;
    std::uint64_t savedMs_ = 0;
    bool deviceOpen_ = false;
    int pauseCount_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    std::shared_ptr<const CMidiFile> sequence_;
    std::unique_ptr<CMidiPlayback> playback_;
    CDirectMusic* device_;
};

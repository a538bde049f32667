#pragma once
// CDirectMusic: the MIDI device the sound factory shares among its MIDI
// sounds: one General MIDI synthesiser that renders into the sound device's
// mixer on the synthesiser line, and the playbacks that feed it. Every
// playback is sequenced inside the mixer's own rendering, so its position is
// exact in output samples and nothing else has to keep time.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_mixer.h"
#include "sound/midi_file.h"

class CDirectSound;
namespace platform {
class MidiSynth;
}

class CDirectMusic;

// One piece playing (or ready to play) on the device.
class CMidiPlayback {
public:
    explicit CMidiPlayback(CDirectMusic* device);
    ~CMidiPlayback();
    CMidiPlayback(const CMidiPlayback&) = delete;
    CMidiPlayback& operator=(const CMidiPlayback&) = delete;

    void SetSequence(std::shared_ptr<const CMidiFile> sequence);
    // Starts at ms (controllers and programs as they would stand there);
    // with loop the piece starts again from 0 at its end.
    void Start(std::uint64_t ms, bool loop);
    // Whether the running piece starts again at its end.
    void SetLoop(bool loop);
    // Stops, silencing its notes; returns the position it had.
    std::uint64_t Halt();
    bool IsRunning();
    // Milliseconds into the piece.
    std::uint64_t PositionMs();
    // Whether the piece reached its end without looping since the last Start.
    bool HasFinished();

private:
    friend class CDirectMusic;
    // Runs inside the mixer: plays the events of the next frames.
    void Advance(platform::MidiSynth& synth, std::uint32_t frames, std::uint32_t rate);
    void Seek(platform::MidiSynth& synth, std::uint64_t micros);
    void Silence(platform::MidiSynth& synth);

    CDirectMusic* device_;
    std::shared_ptr<const CMidiFile> sequence_;
    bool running_ = false;
    bool loop_ = false;
    bool finished_ = false;
    bool pendingSeek_ = false;
    bool pendingSilence_ = false;
    std::uint64_t micros_ = 0;     // position in the piece
    std::uint64_t remainder_ = 0;  // sub-microsecond carry, in frames × 1e6 / rate units
    std::size_t next_ = 0;         // the next event to play
    std::uint16_t sounding_ = 0;   // channels that had notes
};

class CDirectMusic : private platform::AudioSource {
public:
    // Status 0 ready; 1 no synthesiser (no sound font); 2 no sound device.
    explicit CDirectMusic(CDirectSound* device);
    ~CDirectMusic() override;
    CDirectMusic(const CDirectMusic&) = delete;
    CDirectMusic& operator=(const CDirectMusic&) = delete;

    int GetStatus() const { return status_; }
    // Whether a MIDI device can be made (a synthesiser with a sound font);
    // asked once per sound font setting.
    static bool CanUseDirectMusic();
    static void ForgetProbe();

    // The master volume of the device in hundredths of a decibel (0 full).
    void SetMasterVolume(int volume);
    int GetMasterVolume();

    // Brings the output up to the present (a paced output mixes on demand).
    void CatchUp();

private:
    friend class CMidiPlayback;
    void MixInto(float* mix, std::uint32_t frames, std::uint32_t rate, std::uint16_t channels) override;
    void Attach(CMidiPlayback* playback);
    void Detach(CMidiPlayback* playback);

    std::shared_ptr<platform::AudioMixer> mixer_;
    std::unique_ptr<platform::MidiSynth> synth_;
    std::mutex mutex_;  // taken inside the mixer's lock, never around a mixer call
    std::vector<CMidiPlayback*> playbacks_;
    int volume_ = 0;
    float gain_ = 1.0f;
    int status_ = 1;
};

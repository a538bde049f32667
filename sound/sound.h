#pragma once
// ISound: every playable sound, whatever device plays it. Volumes are
// attenuations in hundredths of a decibel (0 full, -10000 silent); positions
// and lengths are milliseconds, -1 where a value is not available.

#include <string>

class ISound {
public:
    virtual int Open(const std::string& name) = 0;
    virtual int Close() = 0;
    // Plays from the beginning.
    virtual int Play() = 0;
    virtual int Pause() = 0;
    // Resumes after Pause.
    virtual int Replay() = 0;
    // Stops and rewinds.
    virtual int Stop() = 0;
    virtual bool IsPlay() = 0;
    virtual int SetLoopPlay(bool loop) = 0;
    virtual bool IsLoopPlay() = 0;
    virtual int SetCurrentPos(int ms) = 0;
    virtual int GetCurrentPos() = 0;
    virtual int GetLength() = 0;
    virtual int SetVolume(int volume) = 0;
    virtual int GetVolume() = 0;
    // 0 null, 1 MIDI through the sequencer, 2 MIDI through the performance,
    // 3 static wave, 4 streaming wave, 5 the wave front.
    virtual int GetType() = 0;
    virtual std::string GetFileName() = 0;
    // ms -> hours, minutes, seconds, milliseconds; 0, or -1 (outputs
    // untouched) for a negative input. Shared by every class.
    virtual int ConvertToMMSS(int ms, int& hours, int& minutes, int& seconds, int& milliseconds);
    // The reverse; -1 (ms untouched) when an input is negative.
    virtual int ConvertFromMMSS(int& ms, int hours, int minutes, int seconds, int milliseconds);
    virtual ~ISound() = default;
};

// The sound that stands in where no device can play: does nothing, silently.
class CNullSound : public ISound {
public:
    int Open(const std::string&) override { return 0; }
    int Close() override { return 0; }
    int Play() override { return 0; }
    int Pause() override { return 0; }
    int Replay() override { return 0; }
    int Stop() override { return 0; }
    bool IsPlay() override { return false; }
    int SetLoopPlay(bool loop) override {
        loop_ = loop;
        return 0;
    }
    bool IsLoopPlay() override { return loop_; }
    int SetCurrentPos(int) override { return -1; }
    int GetCurrentPos() override { return -1; }
    int GetLength() override { return -1; }
    int SetVolume(int) override { return -1; }
    int GetVolume() override { return -10000; }
    int GetType() override { return 0; }
    std::string GetFileName() override { return std::string(); }

private:
    bool loop_ = false;
};

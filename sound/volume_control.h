#pragma once
// CVolumeControl: the volumes of the four lines of the sound output (0
// master, 1 wave output, 2 synthesiser, 3 CD audio), per channel 0..65535,
// and fades of them over a given time. It remembers each line's volume as it
// found it so that the game can restore it. The lines are our own mixer's
// (platform/audio_lines.h), never the desktop's; there is no CD audio line,
// so every operation on line 3 returns -1.
//
// Fades step every 20 ms from the application's interval timer, which the
// owner hands over; without one a fade only takes its first step. The step is
// registered with the control's own address as key while any fade runs.

#include <cstdint>
#include <vector>

#include "frame/interval_timer.h"
#include "frame/smart_ptr.h"
#include "frame/timer.h"

// Called once when a line's fade ends or is stopped.
class IVolumeFadeCallback {
public:
    virtual void OnFadeEnd(int line) = 0;
    virtual ~IVolumeFadeCallback() = default;
};

class CVolumeControl {
public:
    static constexpr int kLineCount = 4;
    static constexpr std::uint32_t kFadeInterval = 20;

    // Opens at once.
    explicit CVolumeControl(IIntervalTimer* timer = nullptr);
    CVolumeControl(const CVolumeControl&) = delete;
    CVolumeControl& operator=(const CVolumeControl&) = delete;

    // The saved values × rate. -1 not open or no such line.
    virtual int SetVolumeRate(int line, double rate);
    // Values above 65535 are written as 65535, missing channels as 0.
    virtual int SetVolume(int line, const std::vector<std::uint32_t>& values);
    // Writes the saved values back.
    virtual int RestoreVolume(int line);
    // Sum of the current values / sum of the saved ones; a saved sum of 0
    // gives 0 when the current sum is 0 too, else 65535.0.
    virtual int GetVolumeRate(int line, double* rate);
    virtual int GetVolume(int line, std::vector<std::uint32_t>& values);
    virtual int GetSavedVolume(int line, std::vector<std::uint32_t>& values);
    // The current values become the saved ones.
    virtual int SaveVolume(int line);
    // Closes: every fade ends and every line gets its saved volume back.
    virtual ~CVolumeControl();

    // 0, and every present line's current volume is saved.
    int Open();
    int Close();
    // Raises the line from silence to its saved level over duration ms. When
    // no fade runs on the line its current volume is saved first; with
    // stopPrevious a running fade ends (its callback is called) and the new
    // one goes to the level saved for it. -1 not open or no such line.
    int FadeStart(int line, std::uint32_t duration, bool stopPrevious = true);
    // Ends the line's fade (its callback is called) and restores its volume.
    int FadeStop(int line);
    void FadeStopAll();

    bool IsOpen() const { return open_; }
    // Whether the fade step is registered with the interval timer.
    bool IsFadeRegistered() const { return fadeRegistered_; }

    // One fade step of every line (what the interval timer runs every 20 ms).
    void FadeStep();

protected:
    // Takes the fade step out of the interval timer when it is registered.
    void RemoveFadeStep();

    struct Fade {
        CTimer elapsed;
        std::uint32_t duration = 0;
        bool fadingIn = false;
        bool fadingOut = false;  // set by the game's own mixer
        bool active = false;     // a level was saved for the fade
        smart_ptr<IVolumeFadeCallback> callback;
    };
    struct Line {
        bool present = false;
        std::vector<std::uint32_t> saved;
    };

    bool ValidLine(int line) const { return open_ && line >= 0 && line < kLineCount && lines_[line].present; }
    // Calls and drops the line's callback.
    void EndCallback(int line);

    Line lines_[kLineCount];
    bool open_ = false;
    Fade fades_[kLineCount];
    // The gate of the fade step: set while the step is registered.
    bool fadeRegistered_ = false;
    IIntervalTimer* timer_;
};

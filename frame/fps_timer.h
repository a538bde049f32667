#pragma once
// CFPSTimer paces the frame loop at a fixed rate: WaitFrame sleeps away the
// rest of each frame on a schedule kept exact to 1/65536 ms, tells the loop
// when it is so far behind that drawing should be skipped, and measures the
// rate actually reached.

#include <cstdint>

#include "frame/timer.h"

class CFPSTimer {
public:
    CFPSTimer();
    virtual ~CFPSTimer() = default;

    // Restarts the schedule from now at fps frames per second; 0 turns the
    // pacing off (WaitFrame then only measures).
    virtual void SetFPS(unsigned fps);
    virtual unsigned GetFPSSetting() { return fps; }
    // The measured rate over the last 31 (or, early on, 15) frame intervals,
    // rounded; 0 before 16 frames were waited for.
    virtual unsigned GetFPS();
    // Spare capacity in percent, from the busy time of early frames.
    virtual unsigned GetCPUPower();
    // Late frames counted in the previous period of fps frames.
    virtual unsigned GetSkipFrame() { return lastSecondSkips; }
    virtual void ResetTimer();
    // Called once at the end of every frame.
    virtual void WaitFrame();
    // The last frame ended three frame lengths or more behind its schedule.
    virtual bool ToBeSkip() { return skip; }
    virtual void ResetElapsed() { waitSum = 0; }
    // Sum of the frame times of every early frame since ResetElapsed.
    virtual std::uint32_t GetElapsed() { return waitSum; }
    virtual void ResetFrameCount() { frameCount = 0; }
    virtual std::uint32_t GetFrameCount() { return frameCount; }

    static constexpr unsigned kRingSize = 32;

private:
    std::uint32_t fps = 0;
    std::uint32_t step = 0;      // frame length in ms, 16.16 fixed point
    std::uint32_t last = 0;      // timer value at which the current frame was due to begin
    std::uint32_t fraction = 0;  // fixed-point accumulator; its low 16 bits carry over
    std::uint32_t waitSum = 0;
    std::uint32_t stamps[kRingSize] = {};  // timer value of each WaitFrame
    std::uint32_t busy[kRingSize] = {};    // frame time of each early frame, 0 for a late one
    std::uint32_t index = 0;               // 0..63, then wraps to 32: 32 or more means the rings are full
    std::uint32_t frameCount = 0;
    bool skip = false;
    std::uint32_t lastSecondSkips = 0;
    std::uint32_t skips = 0;
    CTimer timer;
};

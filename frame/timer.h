#pragma once
// CTimer: the system's millisecond stopwatch, with nested pause and resume.
// Every timer reads one shared tick source, set up by the timer-resolution
// holder CTimeBeginPeriod while at least one timer exists.

#include <cstdint>

// Raises the host timer resolution for as long as it lives. The host clock
// of this port already counts in whole milliseconds with a 1 ms period, so
// the holder only records that: it is always active with a period of 1.
class CTimeBeginPeriod {
public:
    CTimeBeginPeriod();
    ~CTimeBeginPeriod();
    CTimeBeginPeriod(const CTimeBeginPeriod&) = delete;
    CTimeBeginPeriod& operator=(const CTimeBeginPeriod&) = delete;

    bool IsActive() const { return active; }
    std::uint32_t GetMinPeriod() const { return minPeriod; }

    // The holder shared by all living timers (null while there is none), and
    // how many timers live.
    static const CTimeBeginPeriod* GetShared();
    static int GetTimerCount();

private:
    bool active = false;
    std::uint32_t minPeriod = 1;
};

class CTimer {
public:
    CTimer();
    CTimer(const CTimer& other);
    CTimer& operator=(const CTimer& other) = default;
    virtual ~CTimer();

    // Get reads 0 from now on, unpaused.
    virtual void Reset();
    // Milliseconds since the timer read 0, without the paused spans; wraps
    // with the 32-bit tick counter.
    virtual std::uint32_t Get();
    // Makes Get return t from here on (paused or not).
    virtual void Set(std::uint32_t t);
    // Pauses nest: only the outermost Pause stops the time, and only the
    // matching Restart lets it run again.
    virtual void Pause();
    virtual void Restart();

    bool IsPaused() const { return pauseCount > 0; }

private:
    std::uint32_t base = 0;        // tick at which the timer read 0
    std::uint32_t pauseStart = 0;  // tick at which the outermost pause began
    std::int32_t pauseCount = 0;   // pause nesting depth
};

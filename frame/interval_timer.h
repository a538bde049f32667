#pragma once
// CIntervalTimer: the periodic callbacks of one application thread. The
// message pump calls OnCallBack once per frame; each due entry runs as often
// as its interval has passed since it was last due, so a late frame catches
// up. No lock: one thread adds, removes and dispatches.

#include <cstdint>
#include <list>

#include "frame/smart_ptr.h"
#include "frame/timer.h"

class IIntervalCallback {
public:
    virtual void OnInterval() = 0;
    virtual ~IIntervalCallback() = default;
};

class IIntervalTimer {
public:
    // key identifies entries for Remove (callers use their own address);
    // the first call falls delay ms from now, then every interval ms; count
    // calls in all, 0 meaning without end.
    virtual void Add(std::uintptr_t key, std::uint32_t delay, std::uint32_t interval, std::uint32_t count,
                     const smart_ptr<IIntervalCallback>& callback) = 0;
    // Marks every entry with the key; none of them is called again, and they
    // leave the list in the next OnCallBack.
    virtual void Remove(std::uintptr_t key) = 0;
    virtual void OnCallBack() = 0;
    virtual void SetTimer(const smart_ptr<CTimer>& timer) = 0;
    virtual ~IIntervalTimer() = default;
};

class CIntervalTimer : public IIntervalTimer {
public:
    struct Entry {
        std::uintptr_t key = 0;
        std::uint32_t next = 0;  // time source value of the next call
        std::uint32_t interval = 0;
        std::uint32_t count = 0;  // calls left; 0 means without end
        smart_ptr<IIntervalCallback> callback;
        bool removed = false;
    };

    CIntervalTimer();

    void Add(std::uintptr_t key, std::uint32_t delay, std::uint32_t interval, std::uint32_t count,
             const smart_ptr<IIntervalCallback>& callback) override;
    void Remove(std::uintptr_t key) override;
    // Runs every due callback. An entry with interval 0 is called at most
    // once per OnCallBack.
    void OnCallBack() override;
    void SetTimer(const smart_ptr<CTimer>& timer) override;

    std::size_t GetEntryCount() const { return entries.size(); }

private:
    std::list<smart_ptr<Entry>> entries;  // in order of addition
    smart_ptr<CTimer> timer;
};

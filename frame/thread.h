#pragma once
// CThread: the one way to run code on another thread. Start returns once the
// new thread has registered with the thread manager and is running; Stop asks
// it to end, StopThread asks and joins. Sleep and Wait end early on a stop
// request and raise CInterruptedException when the thread was interrupted.
//
// A derived class gives the body by overriding Run (or a runnable is set).
// Its destructor must call StopThread itself: by the time ~CThread runs, the
// derived part the thread may still be using is gone.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/monitor.h"
#include "frame/smart_ptr.h"

// A thread body given to a CThread instead of overriding Run.
class IRunnable {
public:
    virtual void Run() = 0;
    virtual ~IRunnable() = default;
};

class CThread {
public:
    static constexpr std::uint32_t kNoThread = 0xFFFFFFFFu;

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Stores the runnable and starts.
    virtual int CreateThread(smart_ptr<IRunnable> runnable);
    // Stops and joins an earlier run, then starts a thread and waits until
    // it runs. 0 started, -1 no thread could be made.
    virtual int Start();
    virtual void SetRunnable(smart_ptr<IRunnable> runnable);
    // Requests the stop and joins the thread. 0 done (or no thread), 2 when
    // called from the thread itself (nothing joined), 1 when the join failed.
    virtual int StopThread();
    // Runs Run() on the calling thread with the protocol of a started thread.
    virtual int ThreadBody();
    virtual bool IsStarted();
    // True until a stop was requested.
    virtual bool IsRunning();
    // Requests the stop: wakes this thread's monitor waits, sets the stop
    // event, clears the started state.
    virtual void Stop();
    virtual std::uint32_t GetThreadId();
    // Waits on this object's monitor, which the caller must hold (see
    // GetMonitor); returns the monitor's wait result.
    virtual int Sleep(std::uint32_t ms);
    // Waits for a stop request or an interruption; false on time-out. A stop
    // request ends one such wait early; IsRunning keeps reporting it.
    virtual bool Wait(std::uint32_t ms);
    virtual void Notify();
    virtual void NotifyAll();
    // Marks the thread interrupted and ends its monitor waits; the sleep or
    // wait that notices raises CInterruptedException.
    virtual void Interrupt();
    virtual bool IsInterrupted();
    // Reads and clears the interruption.
    virtual bool TestInterrupted();
    virtual ~CThread();
    // The body used when no runnable is set.
    virtual void Run() {}
    virtual std::thread* GetHandle() { return handle_.get(); }

    CMonitor& GetMonitor() { return monitor_; }

private:
    static void ThreadProcedure(CThread* self);

    std::unique_ptr<std::thread> handle_;
    std::atomic<std::uint32_t> threadId_{kNoThread};
    CEvent stopEvent_;
    CEvent startedEvent_;
    CEvent interruptEvent_;
    CCriticalSection startLock_;
    smart_ptr<IRunnable> runnable_;
    CMonitor monitor_;
    bool joinable_ = false;
};

#include "frame/thread.h"

#include <exception>
#include <system_error>
#include <utility>

#include "frame/exceptions.h"
#include "frame/thread_manager.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/thread.h"

namespace {

// Runs one step of a thread and reports what it throws: an exception must
// not end the process from a thread, and the thread must still deregister.
template <class Step>
void RunReported(Step&& step) {
    try {
        step();
    } catch (const CException& e) {
        platform::ReportError(e.getMessage());
    } catch (const CException* e) {
        platform::ReportError(e ? e->getMessage() : std::string());
        delete e;
    } catch (const std::exception& e) {
        platform::ReportError(e.what());
    } catch (...) {
        platform::ReportError("unknown exception in a thread");
    }
}

}  // namespace

int CThread::CreateThread(smart_ptr<IRunnable> runnable) {
    CCriticalLock lock(&startLock_);
    runnable_ = std::move(runnable);
    return Start();
}

int CThread::Start() {
    CCriticalLock lock(&startLock_);
    if (StopThread() == 2 && handle_) {
        // Restarted from its own thread: that run cannot be joined here.
        handle_->detach();
        handle_.reset();
    }
    stopEvent_.ResetEvent();
    interruptEvent_.ResetEvent();
    startedEvent_.ResetEvent();
    joinable_ = true;
    try {
        handle_ = std::make_unique<std::thread>(&CThread::ThreadProcedure, this);
    } catch (const std::system_error&) {
        return -1;
    }
    return startedEvent_.Wait(kInfinite);
}

void CThread::SetRunnable(smart_ptr<IRunnable> runnable) {
    CCriticalLock lock(&startLock_);
    runnable_ = std::move(runnable);
}

int CThread::StopThread() {
    CCriticalLock lock(&startLock_);
    Stop();
    if (!handle_) return 0;
    if (handle_->get_id() == std::this_thread::get_id()) return 2;
    std::unique_ptr<std::thread> thread = std::move(handle_);
    threadId_.store(kNoThread);
    if (!joinable_) {
        thread->detach();
        return 0;
    }
    const std::int32_t levels = startLock_.GetEnterCount();
    // The ending thread takes the start lock in its last steps; leave every
    // level held here, or a Start on a running object would wait for itself.
    for (std::int32_t i = 0; i < levels; ++i) startLock_.Leave();
    bool joined = true;
    try {
        thread->join();
    } catch (const std::system_error&) {
        joined = false;
    }
    for (std::int32_t i = 0; i < levels; ++i) startLock_.Enter();
    if (!joined) {
        if (!handle_)
            handle_ = std::move(thread);
        else
            thread->detach();
        return 1;
    }
    return 0;
}

int CThread::ThreadBody() {
    StopThread();
    {
        CCriticalLock lock(&startLock_);
        stopEvent_.ResetEvent();
        startedEvent_.ResetEvent();
        interruptEvent_.ResetEvent();
        joinable_ = false;
    }
    threadId_.store(platform::CurrentThreadId());
    CThreadManager* manager = CThreadManager::GetInstance();
    manager->OnThreadStart(this);
    startedEvent_.SetEvent();
    // The run ends the same way when the body throws; the exception goes on
    // to the caller, whose thread this is.
    struct End {
        CThread* self;
        CThreadManager* manager;
        ~End() {
            self->startedEvent_.ResetEvent();
            manager->OnThreadEnd(self);
            self->threadId_.store(kNoThread);
        }
    } end{this, manager};
    Run();
    return 0;
}

void CThread::ThreadProcedure(CThread* self) {
    platform::RegisterThreadWithClock();
    self->threadId_.store(platform::CurrentThreadId());
    CThreadManager* manager = CThreadManager::GetInstance();
    manager->OnThreadStart(self);
    // Start holds the start lock until the started event below, so nobody
    // changes the runnable while it is copied.
    smart_ptr<IRunnable> runnable = self->runnable_;
    self->startedEvent_.SetEvent();

    RunReported([&] {
        if (runnable.IsNull()) {
            self->Run();
        } else {
            runnable->Run();
            CCriticalLock lock(&self->startLock_);
            self->runnable_.Release();
        }
    });
    RunReported([&] { self->Stop(); });
    manager->OnThreadEnd(self);
    runnable.Release();
}

bool CThread::IsStarted() { return startedEvent_.IsSet(); }

bool CThread::IsRunning() { return !stopEvent_.IsSet(); }

void CThread::Stop() {
    CCriticalLock start(&startLock_);
    CCriticalLock monitor(&monitor_);
    monitor_.Notify(threadId_.load());
    stopEvent_.SetEvent();
    startedEvent_.ResetEvent();
}

std::uint32_t CThread::GetThreadId() { return threadId_.load(); }

int CThread::Sleep(std::uint32_t ms) {
    if (TestInterrupted()) throw CInterruptedException();
    const int result = monitor_.Wait(ms);
    if (TestInterrupted()) throw CInterruptedException();
    return result;
}

bool CThread::Wait(std::uint32_t ms) {
    if (TestInterrupted()) throw CInterruptedException();
    platform::Event* const events[] = {stopEvent_.GetHandle(), interruptEvent_.GetHandle()};
    const int result = platform::Event::WaitAny(events, 2, ms);
    if (TestInterrupted()) throw CInterruptedException();
    return result >= 0;
}

void CThread::Notify() { monitor_.Notify(); }

void CThread::NotifyAll() { monitor_.NotifyAll(); }

void CThread::Interrupt() {
    CCriticalLock lock(&monitor_);
    // Wake the sleeps of the thread before dropping their records: a sleep
    // without a time limit would otherwise never end.
    const std::uint32_t id = threadId_.load();
    monitor_.Notify(id);
    monitor_.RemoveWaiter(id);
    interruptEvent_.SetEvent();
}

bool CThread::IsInterrupted() { return interruptEvent_.IsSet(); }

bool CThread::TestInterrupted() {
    CCriticalLock lock(&monitor_);
    const bool interrupted = interruptEvent_.IsSet();
    interruptEvent_.ResetEvent();
    return interrupted;
}

CThread::~CThread() {
    RunReported([&] { StopThread(); });
    // Destroyed on its own thread: the run cannot be joined, let it go.
    if (handle_) handle_->detach();
}

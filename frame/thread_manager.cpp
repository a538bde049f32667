#include "frame/thread_manager.h"

#include <algorithm>
#include <utility>

#include "frame/exceptions.h"
#include "frame/singleton.h"
#include "frame/thread.h"
#include "platform/thread.h"

CThreadManager* CThreadManager::GetInstance() { return CLazySingleton<CThreadManager>::GetInstance(); }

void CThreadManager::Release() { CLazySingleton<CThreadManager>::Release(); }

CThreadManager::~CThreadManager() {
    // Destroying an owned thread object joins its thread, whose last step
    // needs the monitor: take the entries out and let them go unlocked.
    std::list<Entry> owned;
    {
        CCriticalLock lock(&monitor_);
        owned.swap(owned_);
    }
    owned.clear();
}

void CThreadManager::OnThreadStart(CThread* thread) {
    CCriticalLock lock(&monitor_);
    running_.push_back(Running{thread, platform::CurrentThreadId()});
    monitor_.NotifyAll();
}

void CThreadManager::OnThreadEnd(CThread* thread) {
    CCriticalLock lock(&monitor_);
    auto it = std::find_if(running_.begin(), running_.end(), [thread](const Running& r) { return r.thread == thread; });
    if (it != running_.end()) running_.erase(it);
    for (Entry& entry : owned_)
        if (entry.thread.get() == thread) entry.alive = false;
    monitor_.NotifyAll();
}

void CThreadManager::AddThread(smart_ptr<CThread> thread, smart_ptr<CThreadCompanion> companion) {
    // An entry without a thread would never end, and every wait would hang.
    if (thread.IsNull()) throw CNullPointerException();
    CCriticalLock lock(&monitor_);
    owned_.push_back(Entry{std::move(thread), std::move(companion), true});
}

void CThreadManager::Purge() {
    owned_.remove_if([](const Entry& entry) { return !entry.alive; });
}

// Decided on the ids the threads started on: a thread object's own id is
// cleared as soon as somebody asks it to stop, and the caller would then wait
// for itself.
bool CThreadManager::OnlyCallerLeft() {
    const std::uint32_t self = platform::CurrentThreadId();
    for (const Running& running : running_)
        if (running.id != self) return false;
    for (const Entry& entry : owned_) {
        // An owned thread that does not run (yet) is still to be waited for.
        auto it = std::find_if(running_.begin(), running_.end(),
                               [&](const Running& r) { return r.thread == entry.thread.get(); });
        if (it == running_.end()) return false;
    }
    return true;
}

void CThreadManager::WaitAllThreads() {
    CCriticalLock lock(&monitor_);
    for (;;) {
        Purge();
        if (running_.empty() && owned_.empty()) return;
        monitor_.Wait(kInfinite);
    }
}

bool CThreadManager::StopAllThreads() {
    {
        CCriticalLock lock(&stoppingLock_);
        if (stopping_) return false;
        stopping_ = true;
    }
    const std::uint32_t self = platform::CurrentThreadId();
    CCriticalLock lock(&monitor_);
    Purge();
    while (!OnlyCallerLeft()) {
        // Stop may reach back into the manager; walk a copy.
        const std::vector<Running> running = running_;
        for (const Running& other : running)
            if (other.id != self) other.thread->Stop();
        monitor_.Wait(kInfinite);
        Purge();
    }
    return true;
}

int CThreadManager::StartApp(smart_ptr<CThread> thread) {
    CThread* raw = thread.get();
    AddThread(std::move(thread), smart_ptr<CThreadCompanion>());
    const int result = raw->Start();
    if (result == -1) {
        // No thread will ever end this entry; drop it so waits can finish.
        CCriticalLock lock(&monitor_);
        for (Entry& entry : owned_)
            if (entry.thread.get() == raw) entry.alive = false;
        monitor_.NotifyAll();
    }
    return result;
}

int CThreadManager::RunAppThread(CThread* thread) { return StartApp(smart_ptr<CThread>(thread, true)); }

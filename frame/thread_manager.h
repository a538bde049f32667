#pragma once
// CThreadManager: knows every running CThread and owns the thread objects
// handed to it. The first thread waits on it until every thread has ended;
// the objects it owns are destroyed there, after their threads ended.

#include <cstdint>
#include <list>
#include <vector>

#include "frame/critical_section.h"
#include "frame/monitor.h"
#include "frame/smart_ptr.h"

class CThread;

// An object an owned thread entry keeps alive as long as the thread.
class CThreadCompanion {
public:
    virtual ~CThreadCompanion() = default;
};

class CThreadManager {
public:
    static CThreadManager* GetInstance();
    // Destroys the manager (the exit handler; also for tests).
    static void Release();

    CThreadManager() = default;
    CThreadManager(const CThreadManager&) = delete;
    CThreadManager& operator=(const CThreadManager&) = delete;

    virtual void OnThreadStart(CThread* thread);
    virtual void OnThreadEnd(CThread* thread);
    // Stops every other thread and waits until they ended. Only the first
    // call does anything; later ones return false.
    virtual bool StopAllThreads();
    // Returns when no thread runs and no owned entry is left.
    virtual void WaitAllThreads();
    virtual ~CThreadManager();
    virtual void AddThread(smart_ptr<CThread> thread, smart_ptr<CThreadCompanion> companion);

    // Hands the thread to the manager and starts it; Start's result.
    int StartApp(smart_ptr<CThread> thread);
    // As StartApp, the manager taking ownership of the object.
    int RunAppThread(CThread* thread);

private:
    struct Entry {
        smart_ptr<CThread> thread;
        smart_ptr<CThreadCompanion> companion;
        bool alive = true;
    };

    // Erases the entries whose threads ended, destroying what they owned.
    void Purge();
    bool OnlyCallerLeft();

    // A running thread with the id it started on: another thread clears the
    // object's own id when it asks it to stop, before it has ended.
    struct Running {
        CThread* thread;
        std::uint32_t id;
    };

    std::vector<Running> running_;
    std::list<Entry> owned_;
    CMonitor monitor_;
    bool stopping_ = false;
    CCriticalSection stoppingLock_;
};

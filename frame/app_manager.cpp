/*
 * Keeps a table that ties a thread id to an application, its main object and its screen, and
 * answers lookups by the id of the calling thread. An application has to be added on its own
 * thread before a hook, main object or screen can be set there, since these go through its entry.
 * One lock guards the table, and methods that hold it call others that take it again, so it must
 * let its owner re-enter.
 */
#include "frame/app_manager.h"

#include "frame/app_frame.h"
#include "frame/singleton.h"
#include "frame/thread_manager.h"
#include "frame/timer.h"
#include "platform/thread.h"

CAppManager* CAppManager::GetInstance() { return CLazySingleton<CAppManager>::GetInstance(); }

// The first entry with the thread's id wins. The pointer is good only while the caller holds the
// lock, as Remove may drop the entry afterwards.
CAppManager::Entry* CAppManager::FindMine() {
    const std::uint32_t me = platform::CurrentThreadId();
    for (const smart_ptr<Entry>& entry : entries_) {
        if (entry->threadId == me) return entry.get();
    }
    return nullptr;
}

void CAppManager::Add(IApplication* app) {
    CCriticalLock lock(&lock_);
    for (const smart_ptr<Entry>& entry : entries_) {
        if (entry->app != app) continue;
        if (entry->threadId == 0) entry->threadId = platform::CurrentThreadId();
        return;
    }
    smart_ptr<Entry> entry;
    entry = MakeSmart<Entry>(app, nullptr, nullptr, platform::CurrentThreadId());
    entries_.push_back(entry);
}

void CAppManager::Remove(IApplication* app) {
    CCriticalLock lock(&lock_);
    std::erase_if(entries_, [app](const smart_ptr<Entry>& entry) { return entry->app == app; });
}

IApplication* CAppManager::GetMyApp() {
    CCriticalLock lock(&lock_);
    Entry* mine = FindMine();
    return mine ? mine->app : nullptr;
}

CWindow* CAppManager::GetMyWindow() {
    IApplication* app = GetMyApp();
    return app ? app->GetWindow() : nullptr;
}

WindowHandle CAppManager::GetMyHWnd() {
    CCriticalLock lock(&lock_);
    IApplication* app = GetMyApp();
    return app ? app->GetHWnd() : nullptr;
}

bool CAppManager::Hook(IWindowHook* hook) {
    CCriticalLock lock(&lock_);
    IApplication* app = GetMyApp();
    if (!app) return false;
    app->GetWindow()->GetHookList()->Add(hook);
    return true;
}

// Has to come before Remove: once the entry is gone the window can't be found and the hook would
// stay in its list.
bool CAppManager::Unhook(IWindowHook* hook) {
    CCriticalLock lock(&lock_);
    IApplication* app = GetMyApp();
    if (!app) return false;
    app->GetWindow()->GetHookList()->Remove(hook);
    return true;
}

void CAppManager::SetMyMainObject(CAppManagerClient* client) {
    CCriticalLock lock(&lock_);
    if (Entry* mine = FindMine()) mine->mainObject = client;
}

void CAppManager::SetMyDirectDraw(CScreen* screen) {
    CCriticalLock lock(&lock_);
    if (Entry* mine = FindMine()) mine->screen = screen;
}

void CAppManager::ResetMyMainObject(CAppManagerClient* client) {
    CCriticalLock lock(&lock_);
    // Entries of other threads are searched too, because a client may be destroyed on a thread
    // that did not make it.
    for (const smart_ptr<Entry>& entry : entries_) {
        if (entry->mainObject == client) entry->mainObject = nullptr;
    }
}

void CAppManager::ResetMyDirectDraw(CScreen* screen) {
    CCriticalLock lock(&lock_);
    const std::uint32_t me = platform::CurrentThreadId();
    for (const smart_ptr<Entry>& entry : entries_) {
        // If the thread has set another screen since, that one stays.
        if (entry->threadId == me && entry->screen == screen) entry->screen = nullptr;
    }
}

// Runs without the manager's lock, so the thread manager's monitor is never
// taken inside it.
void CAppManager::StopOthersAndRunExitObjects() {
    // When StopAllThreads reports false, the exit objects are skipped.
    if (!CThreadManager::GetInstance()->StopAllThreads()) return;
    for (const smart_ptr<IAppExitObject>& object : exitObjects_) object->OnAppExit();
}

void CAppManager::AddFrame() {
    CCriticalLock lock(&lock_);
    ++frames_;
}

void CAppManager::RemoveFrame() {
    CCriticalLock lock(&lock_);
    --frames_;
}

CAppManagerClient::CAppManagerClient() { CAppManager::GetInstance()->SetMyMainObject(this); }

CAppManagerClient::~CAppManagerClient() { CAppManager::GetInstance()->ResetMyMainObject(this); }

void CAppManagerClient::Run() {
    application_ = CAppManager::GetInstance()->GetMyApp();
    MainRoutine();
}

void CAppManagerClient::WaitWhileRunning(std::uint32_t ms) {
    IApplication* app = application_ ? application_ : CAppManager::GetInstance()->GetMyApp();
    if (!app) return;
    // At least one pump runs, even for 0 ms. The time is tested between waits of 10, so with
    // instant pumps a wait for 25 ends near 30.
    CTimer timer;
    while (app->PumpMessage() && timer.Get() < ms) app->GetThread()->Wait(10);
}

#pragma once
// Which application, window and main object belong to the calling thread.
// Every application frame registers itself for its own thread; code deep in
// the system (the screen, the input devices, the sound devices) finds its
// window through the calling thread's id without being handed it.

#include <cstdint>
#include <vector>

#include "frame/critical_section.h"
#include "frame/smart_ptr.h"
#include "frame/window_hook.h"

class IApplication;
class CAppManagerClient;
class CWindow;
class CScreen;  // the thread's screen, made by the graphics layer

// An object run once when the main application ends.
class IAppExitObject {
public:
    virtual void OnAppExit() = 0;
    virtual ~IAppExitObject() = default;
};

class CAppManager {
public:
    static CAppManager* GetInstance();

    CAppManager() = default;
    CAppManager(const CAppManager&) = delete;
    CAppManager& operator=(const CAppManager&) = delete;
    virtual ~CAppManager() = default;

    // Binds `app` to the calling thread: an entry not bound to a thread is
    // bound, a missing one appended; a bound one stays as it is.
    virtual void Add(IApplication* app);
    virtual void Remove(IApplication* app);
    // The calling thread's application, window and native window; null when
    // the thread has no application.
    virtual IApplication* GetMyApp();
    virtual CWindow* GetMyWindow();
    virtual WindowHandle GetMyHWnd();
    // Adds or removes a hook of the calling thread's window; false (nothing
    // done) when the thread has no application.
    virtual bool Hook(IWindowHook* hook);
    virtual bool Unhook(IWindowHook* hook);
    virtual void SetMyMainObject(CAppManagerClient* client);
    virtual void SetMyDirectDraw(CScreen* screen);
    // Clears `client` from every entry, of any thread.
    virtual void ResetMyMainObject(CAppManagerClient* client);
    // Clears `screen` from the calling thread's entries.
    virtual void ResetMyDirectDraw(CScreen* screen);
    // Stops every other thread; when that was done, runs the exit objects.
    virtual void StopOthersAndRunExitObjects();

    // The count of live application frames.
    void AddFrame();
    void RemoveFrame();

private:
    struct Entry {
        IApplication* app = nullptr;
        CAppManagerClient* mainObject = nullptr;
        CScreen* screen = nullptr;
        std::uint32_t threadId = 0;
    };

    // The calling thread's entry; null when there is none. Under the lock.
    Entry* FindMine();

    std::vector<smart_ptr<Entry>> entries_;
    std::vector<smart_ptr<IAppExitObject>> exitObjects_;
    CCriticalSection lock_;
    std::int32_t frames_ = 0;
};

// The base of a thread's main object (the game's main object): it records
// itself in the calling thread's entry while it exists.
class CAppManagerClient {
public:
    CAppManagerClient();
    CAppManagerClient(const CAppManagerClient&) = delete;
    CAppManagerClient& operator=(const CAppManagerClient&) = delete;

    // Takes the calling thread's application, then runs MainRoutine.
    virtual void Run();
    // Keeps the messages flowing for up to `ms` milliseconds, or until the
    // application is asked to stop.
    virtual void WaitWhileRunning(std::uint32_t ms);
    virtual void Close() = 0;
    virtual IApplication* GetApp() = 0;
    virtual bool IsRunning() = 0;
    virtual void MainRoutine() = 0;
    virtual bool GetMainAppFlag() = 0;
    virtual void SetMainAppFlag(bool flag) = 0;
    virtual ~CAppManagerClient();

protected:
    IApplication* application_ = nullptr;
};

#pragma once
// An application that runs on a thread of its own. Its thread makes the main
// window, registers the application for the thread, runs MainThread (the whole
// program), and takes the window down at the end. It owns the message pump the
// main loop calls once per frame and the thread's interval timers, and turns a
// close request into a stop request (OnClose may refuse it).

#include <atomic>
#include <cstdint>

#include "frame/interval_timer.h"
#include "frame/thread.h"
#include "frame/window.h"
#include "frame/window_hook.h"
#include "frame/window_option.h"

// What other objects reach through the application manager.
class IApplication {
public:
    // Runs the due interval timers, dispatches every pending window message
    // and reports whether no stop was requested; never blocks.
    virtual bool PumpMessage() = 0;
    virtual void Close() = 0;
    virtual CWindow* GetWindow() = 0;
    virtual WindowHandle GetHWnd() = 0;
    virtual int StartAndWait() = 0;
    virtual void CloseBySend() = 0;
    virtual CIntervalTimer* GetIntervalTimer() = 0;
    virtual bool IsMainApp() = 0;
    virtual void SetMainApp(bool mainApp) = 0;
    virtual CThread* GetThread() = 0;
    virtual ~IApplication() = default;
};

// The thread part is a base: handing the frame to the thread manager as a
// CThread hands over the whole frame.
class CAppFrame : public IWindowHook, public IApplication, public CThread {
public:
    CAppFrame();
    CAppFrame(const CAppFrame&) = delete;
    CAppFrame& operator=(const CAppFrame&) = delete;

    // The frame's hook in its own window: close requests and the end.
    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override;
    ~CAppFrame() override;
    // The program: by default pumps messages until a stop is requested.
    virtual int MainThread();
    // Each of these answers 0 to go on; nonzero ends the thread.
    virtual int OnInit();
    virtual int GetWindowOption(CWindowOption& option);
    virtual int OnCreate();
    virtual int OnExit();
    // Nonzero refuses a close request.
    virtual int OnClose();
    virtual void OnReserved() {}

    bool PumpMessage() override;
    void Close() override;
    CWindow* GetWindow() override;
    WindowHandle GetHWnd() override;
    // Starts the thread and waits until it runs MainThread (or ended early).
    int StartAndWait() override;
    // Closes without asking OnClose.
    void CloseBySend() override;
    CIntervalTimer* GetIntervalTimer() override;
    bool IsMainApp() override;
    void SetMainApp(bool mainApp) override;
    CThread* GetThread() override;

    // The thread part: its body is the frame's thread main, its stop the frame's Close.
    void Run() override;
    void Stop() override;

    bool IsInMain() const { return inMain_; }

private:
    CWindow window_;
    std::atomic<bool> inMain_{false};
    std::atomic<bool> forcedClose_{false};
    std::atomic<bool> forcedClosePosted_{false};
    CIntervalTimer intervalTimer_;
    bool mainApp_ = false;
    std::atomic<std::int32_t> startState_{0};
    std::uint32_t frameLimit_ = 0;
    std::uint32_t frames_ = 0;
};

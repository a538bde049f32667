#include "frame/app_frame.h"

#include "frame/app_manager.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "platform/window.h"

CAppFrame::CAppFrame() : frameLimit_(platform::FrameLimitFromEnvironment()) { CAppManager::GetInstance()->AddFrame(); }

CAppFrame::~CAppFrame() {
    StopThread();
    CAppManager::GetInstance()->RemoveFrame();
}

std::int32_t CAppFrame::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam, platform::MessageLParam) {
    if (msg != platform::msg::kClose) return 0;
    // The window stays: it goes when the thread main has ended.
    if (!forcedClose_ && OnClose() != 0) return 1;
    Close();
    return 1;
}

int CAppFrame::MainThread() {
    while (PumpMessage()) Wait(20);
    return 0;
}

int CAppFrame::OnInit() { return 0; }

int CAppFrame::GetWindowOption(CWindowOption& option) {
    option.caption = "zizeze";
    option.className = "BRAUAPPLICATION";
    option.width = 640;
    option.height = 480;
    option.style = 0xCA0000;
    return 0;
}

int CAppFrame::OnCreate() { return 0; }
int CAppFrame::OnExit() { return 0; }
int CAppFrame::OnClose() { return 0; }

bool CAppFrame::PumpMessage() {
    intervalTimer_.OnCallBack();
    window_.DispatchPending();
    if (forcedClosePosted_.exchange(false)) window_.SendMessage(platform::msg::kClose);
    // MORVEL_FRAMES: the pump runs once per frame; the run stops after that many.
    if (frameLimit_ != 0 && ++frames_ > frameLimit_) Close();
    return IsRunning();
}

void CAppFrame::Close() { CThread::Stop(); }

void CAppFrame::Stop() { Close(); }

CWindow* CAppFrame::GetWindow() { return &window_; }

WindowHandle CAppFrame::GetHWnd() { return window_.GetHWnd(); }

int CAppFrame::StartAndWait() {
    startState_ = -1;
    if (Start() != 0) return 1;
    // A thread that ends before its main (a refused OnInit, no window) ends the wait too.
    while (!inMain_ && startState_ < 0 && IsStarted()) platform::SleepMs(100);
    return 0;
}

void CAppFrame::CloseBySend() {
    forcedClose_ = true;
    // The window's messages are handled on the frame's own thread only; from
    // another thread the close waits for the next pump.
    if (GetThreadId() == platform::CurrentThreadId())
        window_.SendMessage(platform::msg::kClose);
    else
        forcedClosePosted_ = true;
}

CIntervalTimer* CAppFrame::GetIntervalTimer() { return &intervalTimer_; }
bool CAppFrame::IsMainApp() { return mainApp_; }
void CAppFrame::SetMainApp(bool mainApp) { mainApp_ = mainApp; }
CThread* CAppFrame::GetThread() { return this; }

void CAppFrame::Run() {
    if (OnInit() != 0) return;
    CWindowOption option;
    if (GetWindowOption(option) != 0) return;
    if (window_.Create(option, nullptr) != 0) return;

    // The window belongs to this thread and ends with it, whichever way the
    // thread main is left (an exception included); so does the registration.
    struct Cleanup {
        CAppFrame* frame;
        bool registered = false;
        ~Cleanup() {
            if (registered) {
                CAppManager::GetInstance()->Unhook(frame);
                CAppManager::GetInstance()->Remove(frame);
            }
            frame->inMain_ = false;
            frame->window_.ReleaseNative();
        }
    } cleanup{this};

    if (OnCreate() != 0) return;
    CAppManager::GetInstance()->Add(this);
    CAppManager::GetInstance()->Hook(this);
    cleanup.registered = true;

    inMain_ = true;
    MainThread();
    inMain_ = false;
    OnExit();
    window_.SendMessage(platform::msg::kDestroy);
    CAppManager::GetInstance()->Unhook(this);
    CAppManager::GetInstance()->Remove(this);
    cleanup.registered = false;
    if (IsMainApp()) CAppManager::GetInstance()->StopOthersAndRunExitObjects();
    CThread::Stop();
}

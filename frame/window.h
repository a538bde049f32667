#pragma once
// The main window of an application thread: it makes the native window for
// windowed or full-screen use, switches between the two, and hands every
// message of the window to its hook list, its own hook first.

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/window_hook.h"
#include "frame/window_hook_list.h"
#include "frame/window_option.h"

class CWindow : public IWindowHook {
public:
    CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Makes the native window on the calling thread, full screen when the
    // process-wide request says so; 0, or 1 when no window could be made.
    // There are no child windows: `parent` must be null.
    virtual int Create(const CWindowOption& option, WindowHandle parent);
    // The native window; null before Create and after the window is gone.
    virtual WindowHandle GetHWnd();
    // Windowed only; 1 on failure.
    virtual int SetPos(int x, int y);
    // Applies the full-screen request (and a pending change) to the window.
    virtual void ChangeScreenMode();
    // Stores the client size and resizes a window; 1 on failure.
    virtual int SetSize(int width, int height);
    // Stores a new client size for the next ChangeScreenMode.
    virtual void SetSizeLater(int width, int height);
    virtual void SetCursorHidden(bool hidden);
    // The cursor shows when asked and not in hidden mode.
    virtual void ShowCursorState(bool show);
    virtual bool IsCursorShown();
    virtual const CWindowOption& GetOption();
    virtual bool IsMinimized();
    virtual CHookList* GetHookList();
    virtual void ClearHooks();
    // Makes the next ChangeScreenMode re-apply the window; the argument is not used.
    virtual void RequestModeChange(int);
    // The process-wide full-screen request read by Create and ChangeScreenMode.
    virtual void SetFullScreen(bool fullScreen);
    ~CWindow() override;
    // The window's own hook: destroy, size, activation and the end of the handle.
    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override;

    static bool IsFullScreenRequested();

    // Sends a message to the window's hooks and returns the answer.
    std::int32_t SendMessage(std::uint32_t msg, platform::MessageWParam wParam = 0, platform::MessageLParam lParam = 0);
    // Dispatches every message the native window has pending; never blocks.
    void DispatchPending();
    // The native window ends with the thread that made it: its last message
    // (kNcDestroy) is sent and it is destroyed. Called on that thread.
    void ReleaseNative();

private:
    // What a message gets when no hook takes it: a close request destroys the window.
    class DefaultHandling : public IWindowHook {
    public:
        explicit DefaultHandling(CWindow* window) : window_(window) {}
        std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                             platform::MessageLParam lParam) override;

    private:
        CWindow* window_;
    };

    std::unique_ptr<platform::Window> native_;
    bool fullScreen_ = false;
    CWindowOption option_;
    CHookList hooks_;
    bool cursorShown_ = true;
    bool cursorHidden_ = false;
    bool modeChangePending_ = false;
    bool minimized_ = false;
    DefaultHandling default_{this};
};

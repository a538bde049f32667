#pragma once
// CScreen: the display of one drawing thread. It owns the display mode
// (windowed or full screen, size, depth), the primary surface a shaken or
// partial frame is composed in, the back buffer every frame is drawn into,
// and the list of DIB surfaces bound to it, which it tells about every mode
// change so that they re-make themselves in the new format. Present shows
// the back buffer once per drawn frame, shifted by the shake offset and
// dimmed by the brightness level; a whole frame without a shake goes to the
// display straight from the back buffer. A mode change falls back from full
// screen to a window; the window takes the desktop's depth.

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/listener_list.h"
#include "frame/smart_ptr.h"
#include "frame/window_hook.h"
#include "graphics/dib_surface.h"
#include "graphics/geometry.h"
#include "platform/display.h"

class CWindow;

class CScreen : public IWindowHook, public CScreenBinding {
public:
    CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;
    ~CScreen() override;

    // Makes a screen for the calling thread, held in `out`, and a plane
    // factory bound to it as the thread's factory. Answers `out`.
    static smart_ptr<CScreen>& CreateForThread(smart_ptr<CScreen>& out);

    // The window hook (OnMessage): an activation marks the screen
    // reactivated. Always 0, so the message goes on to the others.
    std::int32_t WndProc(WindowHandle hwnd, std::uint32_t msg, platform::MessageWParam wParam,
                         platform::MessageLParam lParam) override;
    // Shows the back buffer (or a rectangle of it) when the window is not
    // minimised. The first frame after a reactivation pumps the messages and
    // restores a lost display; it is not shown when a restore was needed.
    virtual void Present(const Rect* rect = nullptr, bool runListeners = true);

    // One attempt at a mode; does nothing unless a change is pending, and
    // leaves it pending when the attempt fails.
    void ChangeDisplay(int width, int height, bool fullScreen, int bitsPerPixel);
    // Gives the mode up and marks a change pending.
    void ReleaseDisplay();
    // Applies a mode to the window and tells the surfaces. 0 done; 1 no
    // display or the change is still pending.
    int ApplyDisplayMode();
    // Full screen when asked, else (or when that fails) a window: 0 done, 1
    // no display, 2 no mode could be set.
    int ChangeDisplayRetry(bool fullScreen);
    // Stores a non-zero size and the depth (0 means 16), then ChangeDisplayRetry; 0.
    int SetDisplayFromMain(bool fullScreen, int width, int height, int bitsPerPixel);
    void GetDisplayMode(bool* fullScreen, int* width, int* height, int* bitsPerPixel) const;
    void GetScreenSize(int* width, int* height) const;
    bool IsFullScreen() const { return fullScreen_; }
    // When the device lost the picture, the whole change again; else 0.
    int RestoreIfLost();
    // Every bound surface re-makes itself as the new mode needs, in order.
    void NotifySurfaces();
    // Dims the back buffer to `level` / 256 unless the level is 256.
    void FadeBackBuffer(int level);

    CDIBSurface* GetBackBuffer() { return &backBuffer_; }
    // The display's creation state: 0 made, 4 no display could be had.
    int GetDisplayState() const { return display_ ? 0 : 4; }
    void SetBrightness(int level) { brightness_ = level; }
    void SetShakeOffset(int x, int y) { shakeX_ = x, shakeY_ = y; }
    bool IsReactivated() const { return reactivated_; }
    bool IsChangePending() const { return changePending_; }

    // CScreenBinding
    CDIBSurface* GetPrimarySurface() override { return &primary_; }
    int GetDisplayFormat(int* width, int* height, SurfaceType* type) override;
    void AddSurface(CDIBSurface* surface) override;
    void RemoveSurface(CDIBSurface* surface) override;
    const std::vector<CDIBSurface*>& GetSurfaces() const { return surfaces_; }

private:
    // Copies the back buffer into the primary surface as the shake offset and
    // the rectangle ask; the uncovered bands get the back buffer's fill colour.
    void Compose(const Rect* rect);

    std::unique_ptr<platform::Display> display_;
    bool fullScreen_ = false;
    std::int32_t width_ = 640;
    std::int32_t height_ = 480;
    std::int32_t bitsPerPixel_ = 16;
    bool changePending_ = false;
    bool restyle_ = false;
    std::int32_t brightness_ = 256;
    std::int32_t shakeX_ = 0;
    std::int32_t shakeY_ = 0;
    WindowHandle hwnd_ = nullptr;
    // The size of the mode the display took, while the change completes.
    std::int32_t modeWidth_ = 0;
    std::int32_t modeHeight_ = 0;
    // Listeners of each present: called with the back buffer (a CDIBSurface*)
    // before and after it, and with its DrawContext* between. Nothing of the
    // game listens: the lists stay empty.
    CListenerList beforeContext_;
    CListenerList afterContext_;
    CListenerList contextListeners_;
    bool reactivated_ = false;
    // The last frame went to the display straight from the back buffer, so
    // the primary does not hold it.
    bool primaryBehind_ = false;
    // Not owned; declared before the member surfaces, which list themselves.
    std::vector<CDIBSurface*> surfaces_;
    CDIBSurface primary_{this};
    CDIBSurface backBuffer_{this};
};

// The calling thread's application window (what a device that notifies a
// window is given); null when the thread has none.
WindowHandle GetMainWindowHandle();

// The surface type of a display format, and back.
SurfaceType SurfaceTypeOf(platform::DisplayFormat format);
platform::DisplayFormat DisplayFormatOf(SurfaceType type);

#include "graphics/screen.h"

#include <algorithm>

#include "frame/app_frame.h"
#include "frame/app_manager.h"
#include "frame/window.h"
#include "graphics/blend_tables.h"
#include "graphics/plane.h"
#include "platform/clock.h"

namespace {

CWindow* MyWindow() { return CAppManager::GetInstance()->GetMyWindow(); }

bool SameLayout(const CSurfaceInfo& a, const CSurfaceInfo& b) {
    return a.type == b.type && a.width == b.width && a.height == b.height;
}

}  // namespace

SurfaceType SurfaceTypeOf(platform::DisplayFormat format) {
    using F = platform::DisplayFormat;
    switch (format) {
        case F::Rgb565: return Rgb565;
        case F::Rgb555: return Rgb555;
        case F::Bgr24: return Rgb888;
        case F::Rgb24: return Bgr888;
        case F::Xrgb32: return Xrgb8888;
        case F::Xbgr32: return Xbgr8888;
        default: return FormatQueryFailed;
    }
}

platform::DisplayFormat DisplayFormatOf(SurfaceType type) {
    using F = platform::DisplayFormat;
    switch (type) {
        case Rgb565: return F::Rgb565;
        case Rgb555: return F::Rgb555;
        case Rgb888: return F::Bgr24;
        case Bgr888: return F::Rgb24;
        case Xrgb8888: return F::Xrgb32;
        case Xbgr8888: return F::Xbgr32;
        default: return F::None;
    }
}

WindowHandle GetMainWindowHandle() { return CAppManager::GetInstance()->GetMyHWnd(); }

CScreen::CScreen() : display_(platform::CreateDisplay()) {
    CAppManager* manager = CAppManager::GetInstance();
    hwnd_ = manager->GetMyHWnd();
    manager->SetMyDirectDraw(this);
    manager->Hook(this);
    // The primary is what the display shows; the back buffer keeps its
    // pixels when it is re-made.
    primary_.SetSystemMemory(false);
    backBuffer_.keepContent = true;
}

CScreen::~CScreen() {
    CAppManager* manager = CAppManager::GetInstance();
    manager->Unhook(this);
    manager->ResetMyDirectDraw(this);
    backBuffer_.Release();
    primary_.Release();
    if (display_) display_->Release();
}

smart_ptr<CScreen>& CScreen::CreateForThread(smart_ptr<CScreen>& out) {
    out = MakeSmart<CScreen>();
    CPlaneFactory::BindToThread(out.get());
    return out;
}

std::int32_t CScreen::WndProc(WindowHandle, std::uint32_t msg, platform::MessageWParam wParam,
                              platform::MessageLParam) {
    if (msg == platform::msg::kActivateApp && wParam != 0) reactivated_ = true;
    return 0;
}

int CScreen::GetDisplayFormat(int* width, int* height, SurfaceType* type) {
    if (!display_ || display_->Format() == platform::DisplayFormat::None) return 1;
    *width = modeWidth_;
    *height = modeHeight_;
    *type = SurfaceTypeOf(display_->Format());
    return 0;
}

void CScreen::AddSurface(CDIBSurface* surface) { surfaces_.push_back(surface); }

void CScreen::RemoveSurface(CDIBSurface* surface) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

void CScreen::ReleaseDisplay() {
    changePending_ = true;
    restyle_ = false;
    if (!display_) return;
    primary_.Release();
    display_->Release();
}

void CScreen::ChangeDisplay(int width, int height, bool fullScreen, int bitsPerPixel) {
    if (!changePending_ || !display_) return;
    if (fullScreen_ || fullScreen) restyle_ = true;
    CWindow* window = MyWindow();
    if (restyle_ && window) window->RequestModeChange(0);
    fullScreen_ = fullScreen;
    if (!display_->SetMode(hwnd_, platform::DisplayMode{fullScreen, width, height, bitsPerPixel})) return;
    modeWidth_ = width;
    modeHeight_ = height;
    if (primary_.CreatePrimary(width, height) != 0) return;
    // A back buffer that cannot be made fails the attempt.
    if (backBuffer_.CreateBackBuffer(&primary_) != 0) return;
    if (window) {
        window->SetFullScreen(fullScreen);
        window->ChangeScreenMode();
    }
    changePending_ = false;
    bitsPerPixel_ = bitsPerPixel;
    width_ = width;
    height_ = height;
}

int CScreen::ApplyDisplayMode() {
    if (!display_ || changePending_) return 1;
    // Give the window manager time to restyle the window before drawing.
    if (restyle_) platform::SleepMs(500);
    if (CWindow* window = MyWindow()) {
        window->ShowCursorState(!fullScreen_);
        window->SetSizeLater(width_, height_);
        window->SetFullScreen(fullScreen_);
        window->ChangeScreenMode();
    }
    NotifySurfaces();
    return 0;
}

int CScreen::ChangeDisplayRetry(bool fullScreen) {
    if (!display_) return 1;
    ReleaseDisplay();
    if (fullScreen) ChangeDisplay(width_, height_, true, bitsPerPixel_);
    ChangeDisplay(width_, height_, false, 0);
    return ApplyDisplayMode() != 0 ? 2 : 0;
}

int CScreen::SetDisplayFromMain(bool fullScreen, int width, int height, int bitsPerPixel) {
    if (width) width_ = width;
    if (height) height_ = height;
    bitsPerPixel_ = bitsPerPixel ? bitsPerPixel : 16;
    ChangeDisplayRetry(fullScreen);
    return 0;
}

void CScreen::GetDisplayMode(bool* fullScreen, int* width, int* height, int* bitsPerPixel) const {
    *fullScreen = fullScreen_;
    *width = width_;
    *height = height_;
    *bitsPerPixel = bitsPerPixel_;
}

void CScreen::GetScreenSize(int* width, int* height) const {
    *width = width_;
    *height = height_;
}

int CScreen::RestoreIfLost() {
    if (display_ && display_->IsLost()) return ChangeDisplayRetry(fullScreen_);
    return 0;
}

void CScreen::NotifySurfaces() {
    // A surface may make or drop others while it re-makes itself: walk a copy
    // and skip those gone meanwhile.
    const std::vector<CDIBSurface*> listed = surfaces_;
    for (CDIBSurface* surface : listed)
        if (std::find(surfaces_.begin(), surfaces_.end(), surface) != surfaces_.end()) surface->OnDisplayChange();
}

void CScreen::FadeBackBuffer(int level) {
    if (level != 256) backBuffer_.FadeEffect(static_cast<std::uint32_t>(level), nullptr);
}

void CScreen::Present(const Rect* rect, bool runListeners) {
    CWindow* window = MyWindow();
    if (window && window->IsMinimized()) return;
    if (reactivated_) {
        // The first frame after coming back checks the device first. Where
        // the display was lost and had to be set again, that frame is not
        // shown: the surfaces were only just re-made. Where nothing was lost
        // it is shown as any other, or the window's first activation would
        // hold back the game's first picture by a frame.
        IApplication* app = CAppManager::GetInstance()->GetMyApp();
        if (!app || !app->PumpMessage()) return;
        reactivated_ = false;
        if (display_ && display_->IsLost()) {
            RestoreIfLost();
            return;
        }
        // The pump may have brought a minimise.
        if (window && window->IsMinimized()) return;
    }
    if (!display_ || !primary_.GetSurfaceInfo()->hasMemory) return;
    if (runListeners) {
        beforeContext_.NotifyAll1(&backBuffer_);
        if (!contextListeners_.IsEmpty()) {
            if (DrawContext* dc = backBuffer_.GetDC()) {
                contextListeners_.NotifyAll0(dc);
                backBuffer_.ReleaseDC(dc);
            }
        }
        afterContext_.NotifyAll1(&backBuffer_);
        FadeBackBuffer(brightness_);
    }
    if (!backBuffer_.GetSurfaceInfo()->hasMemory) return;
    // The display reads the pixels as they stand: a clear still owed is done.
    backBuffer_.GetSurfaceInfo()->SettleClear();
    const CSurfaceInfo* shown = primary_.GetSurfaceInfo();
    if (!rect && shakeX_ == 0 && shakeY_ == 0 && SameLayout(*backBuffer_.GetSurfaceInfo(), *shown)) {
        // A whole frame without a shake is the back buffer as it stands: it
        // goes to the display itself, not through a copy in the primary.
        shown = backBuffer_.GetSurfaceInfo();
        primaryBehind_ = true;
    } else {
        // Where the primary missed frames it cannot keep the last one shown
        // around a rectangle: the whole frame is composed.
        Compose(primaryBehind_ ? nullptr : rect);
        primaryBehind_ = false;
    }
    display_->Present(
        platform::Frame{shown->bits, shown->pitch, shown->width, shown->height, DisplayFormatOf(shown->type)});
}

void CScreen::Compose(const Rect* rect) {
    const Rect whole{0, 0, width_, height_};
    if (shakeX_ == 0 && shakeY_ == 0) {
        const Rect source = rect ? *rect : whole;
        primary_.BltMode0(&backBuffer_, source.left, source.top, nullptr, &source);
        return;
    }
    if (rect) {
        // The rectangle moved by the offset, clipped to the screen.
        Rect source = *rect;
        Rect dest{rect->left + shakeX_, rect->top + shakeY_, rect->right + shakeX_, rect->bottom + shakeY_};
        if (dest.left < 0) source.left -= dest.left, dest.left = 0;
        if (dest.top < 0) source.top -= dest.top, dest.top = 0;
        if (dest.right > width_) source.right -= dest.right - width_, dest.right = width_;
        if (dest.bottom > height_) source.bottom -= dest.bottom - height_, dest.bottom = height_;
        if (source.left >= source.right || source.top >= source.bottom) return;
        primary_.BltMode0(&backBuffer_, dest.left, dest.top, nullptr, &source);
        return;
    }
    Rect s = whole, d = whole;
    if (shakeX_ > 0)
        s.right -= shakeX_, d.left += shakeX_;
    else
        s.left -= shakeX_, d.right += shakeX_;
    if (shakeY_ > 0)
        s.bottom -= shakeY_, d.top += shakeY_;
    else
        s.top -= shakeY_, d.bottom += shakeY_;
    // The bands take the back buffer's fill colour, in the primary's format.
    primary_.SetFillColor(backBuffer_.GetFillColor());
    const Rect top{0, 0, width_, d.top}, left{0, d.top, d.left, d.bottom}, right{d.right, d.top, width_, d.bottom},
        bottom{0, d.bottom, width_, height_};
    if (top.bottom > top.top) primary_.Clear(&top);
    if (s.left < s.right && s.top < s.bottom) primary_.BltMode0(&backBuffer_, d.left, d.top, nullptr, &s);
    if (left.right > left.left) primary_.Clear(&left);
    if (right.right > right.left) primary_.Clear(&right);
    if (bottom.bottom > bottom.top) primary_.Clear(&bottom);
}

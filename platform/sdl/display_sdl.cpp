// Frames go to one streaming texture in the frame's own format (SDL knows
// every format the screen uses, so nothing is converted here), drawn into
// the window's picture area with black bars around it. The renderer belongs
// to the window's thread and must go before the window does.
//
// The renderer is SDL's software one, drawing into the window's own surface:
// a GL renderer would load the host's GL driver, which on a machine without
// a graphics card is a software GL compiler of some 55 MB that takes a few
// hundred milliseconds to start, for a picture that is only copied and
// scaled. The software renderer scales it (nearest pixel, as the GL one did
// by default) and letterboxes it all the same. SDL_RENDER_DRIVER still picks
// another renderer for a player who wants one.

#include "platform/sdl/display_sdl.h"

#include <cmath>
#include <string>

#include "platform/diagnostics.h"
#include "platform/sdl/sdl_library.h"
#include "platform/startup_trace.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform::sdl {
namespace {

Uint32 SdlFormat(DisplayFormat format) {
    switch (format) {
        case DisplayFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
        case DisplayFormat::Rgb555: return SDL_PIXELFORMAT_RGB555;
        case DisplayFormat::Bgr24: return SDL_PIXELFORMAT_BGR24;  // bytes B, G, R
        case DisplayFormat::Rgb24: return SDL_PIXELFORMAT_RGB24;  // bytes R, G, B
        case DisplayFormat::Xrgb32: return SDL_PIXELFORMAT_RGB888;
        case DisplayFormat::Xbgr32: return SDL_PIXELFORMAT_BGR888;
        default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}

void Report(const char* what) { ReportError(Utf8ToSjis(std::string(what) + ": " + Sdl().SDL_GetError())); }

class SdlDisplay final : public Display {
public:
    ~SdlDisplay() override { DestroyRenderer(); }

    bool SetMode(Window* window, const DisplayMode& mode) override {
        Release();
        SDL_Window* native = window ? static_cast<SDL_Window*>(window->NativeHandle()) : nullptr;
        const DisplayFormat format =
            FormatForDepth(mode.fullScreen && mode.bitsPerPixel != 0 ? mode.bitsPerPixel : DesktopBitsPerPixel());
        if (!native || format == DisplayFormat::None || mode.width <= 0 || mode.height <= 0) return false;
        if (native != native_ || !WindowAlive()) {
            DestroyRenderer();
            // Without this SDL may stand a GL texture in for the window's
            // surface, and it tries a GL context to decide that.
            Sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = Sdl().SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_) {
                Report("cannot create the renderer");
                return false;
            }
            native_ = native;
            nativeId_ = Sdl().SDL_GetWindowID(native);
        }
        texture_ =
            Sdl().SDL_CreateTexture(renderer_, SdlFormat(format), SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height);
        if (!texture_) {
            Report("cannot create the screen texture");
            return false;
        }
        window_ = window;
        format_ = format;
        lost_ = false;
        return true;
    }

    void Release() override {
        if (texture_ && WindowAlive()) Sdl().SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        format_ = DisplayFormat::None;
    }

    DisplayFormat Format() const override { return format_; }
    bool IsLost() const override { return lost_; }

    bool Present(const Frame& frame) override {
        if (!texture_ || frame.format != format_ || !frame.bits) return false;
        if (!WindowAlive()) {
            texture_ = nullptr;
            renderer_ = nullptr;
            native_ = nullptr;
            format_ = DisplayFormat::None;
            lost_ = true;
            return false;
        }
        int w = 0, h = 0;
        Sdl().SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
        if (frame.width != w || frame.height != h) return false;
        if (Sdl().SDL_UpdateTexture(texture_, nullptr, frame.bits, frame.pitch) != 0 || !Draw()) {
            lost_ = true;
            return false;
        }
        Sdl().SDL_RenderPresent(renderer_);
        MarkStartupPhase("first_present");
        return true;
    }

    bool ReadBack(std::vector<std::uint32_t>& pixels, int* width, int* height) override {
        // What was presented is gone from the renderer's buffer: draw it again.
        if (!texture_ || !Draw()) return false;
        const SDL_Rect area = PictureArea();
        pixels.assign(static_cast<std::size_t>(area.w) * area.h, 0);
        if (Sdl().SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB888, pixels.data(), area.w * 4) != 0)
            return false;
        for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
        *width = area.w;
        *height = area.h;
        return true;
    }

private:
    // The window's picture area in renderer pixels.
    SDL_Rect PictureArea() const {
        const Letterbox box = window_->PictureArea();
        int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
        Sdl().SDL_GetWindowSize(native_, &windowW, &windowH);
        Sdl().SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
        const double fx = windowW > 0 ? double(outputW) / windowW : 1.0;
        const double fy = windowH > 0 ? double(outputH) / windowH : 1.0;
        return SDL_Rect{int(std::lround(box.offsetX * fx)), int(std::lround(box.offsetY * fy)),
                        int(std::lround(box.width * fx)), int(std::lround(box.height * fy))};
    }

    bool Draw() {
        const SDL_Rect area = PictureArea();
        return Sdl().SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && Sdl().SDL_RenderClear(renderer_) == 0 &&
               Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, &area) == 0;
    }

    // A window closed before its display took the renderer with it.
    bool WindowAlive() const {
        return native_ && Sdl().SDL_WasInit(SDL_INIT_VIDEO) && Sdl().SDL_GetWindowFromID(nativeId_) == native_;
    }

    void DestroyRenderer() {
        Release();
        if (renderer_ && WindowAlive()) Sdl().SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        native_ = nullptr;
    }

    Window* window_ = nullptr;
    SDL_Window* native_ = nullptr;
    Uint32 nativeId_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    DisplayFormat format_ = DisplayFormat::None;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<Display> CreateSdlDisplay() { return std::make_unique<SdlDisplay>(); }

}  // namespace platform::sdl

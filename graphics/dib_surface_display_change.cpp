// How a DIB surface follows a display change: it stays as it is when its
// type suits the new screen, else it is re-made in the new format, keeping
// its pixels (the back buffer), reloading its picture, or empty; then content
// that lives in no file (text) is rendered again.

#include "graphics/dib_surface.h"

namespace {

bool Suits(SurfaceType own, SurfaceType screen, bool screenFormat, bool reloadable555) {
    switch (screen) {
        case Pal8: return (own == Pal8 && screenFormat) || own == Rgb555 || own == Argb555;
        case Rgb565: return own == Rgb565 || own == Argb565;
        case Rgb555: return (own == Rgb555 || own == Argb555) && !reloadable555;
        case Rgb888:
        case Bgr888:
        case Xrgb8888:
        case Xbgr8888: return own == screen || own == AlphaTypeFor(screen);
        default: return true;
    }
}

}  // namespace

int CDIBSurface::OnDisplayChange() {
    const SurfaceType own = GetSurfaceType();
    if (own == FormatQueryFailed || own == NoSurface) return 0;
    if (Suits(own, ScreenType(), screenFormat_, loadedInRgb555_ && !fileName_.empty())) return 0;

    const int width = width_, height = height_;
    const std::string name = fileName_;
    const bool alpha = alpha_, screenFormat = screenFormat_;
    if (keepContent) {
        if (width == 0 || height == 0) {
            UpdateColorKey();
            return 0;
        }
        // The pixels wait in a surface of their own type while this one is re-made.
        CDIBSurface keep(nullptr);
        if (keep.CreateSurface(width, height, own) == 0 && keep.BltMode0(this, 0, 0) == 0) {
            CreateSurfaceMemory(width, height, alpha, screenFormat);
            if (BltMode0(&keep, 0, 0) == 0) {
                UpdateColorKey();
                return 0;
            }
        }
    }
    int result = 0;
    if (!name.empty())
        result = LoadFile(name);
    else if (width != 0 && height != 0)
        CreateSurfaceMemory(width, height, alpha, screenFormat);
    UpdateColorKey();
    return result | RestoreContent();
}

#pragma once
// The display: shows a finished frame (a block of pixels in the screen's
// format) in the application's window, windowed or full screen. A display
// mode is windowed or full screen with a pixel format: full screen takes the
// depth asked for (16, 24 or 32 bits), a window the desktop's (32 bits on
// this host). An 8-bit palette mode is refused. The window itself is switched
// by the window layer; the display scales the picture into it and fills the
// rest black.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class Window;

// Pixel layouts a frame can arrive in. 16-bit words and 32-bit words are
// little-endian; three-byte pixels are listed in address order.
enum class DisplayFormat {
    None,
    Rgb565,  // u16 red 15-11, green 10-5, blue 4-0
    Rgb555,  // u16 red 14-10, green 9-5, blue 4-0
    Bgr24,   // bytes B, G, R
    Rgb24,   // bytes R, G, B
    Xrgb32,  // bytes B, G, R, unused
    Xbgr32,  // bytes R, G, B, unused
};

int BytesPerPixel(DisplayFormat format);
// The pixel at (x, y) of a frame as 0x00RRGGBB.
std::uint32_t ReadFramePixel(const std::uint8_t* bits, std::int32_t pitch, DisplayFormat format, int x, int y);

struct DisplayMode {
    bool fullScreen = false;
    int width = 640;
    int height = 480;
    // Full screen: 16, 24 or 32 (0: the desktop's); a window takes the desktop's.
    int bitsPerPixel = 0;
};

// One finished frame: width x height pixels, rows top-down `pitch` bytes apart.
struct Frame {
    const std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    int width = 0;
    int height = 0;
    DisplayFormat format = DisplayFormat::None;
};

class Display {
public:
    virtual ~Display() = default;

    // Takes the mode on the given window (null: the headless display needs
    // none). False when the mode cannot be had; the display is then without a
    // mode until the next success.
    virtual bool SetMode(Window* window, const DisplayMode& mode) = 0;
    // Gives the mode up (the window stays).
    virtual void Release() = 0;
    // The pixel format frames must come in; None without a mode.
    virtual DisplayFormat Format() const = 0;
    // True when the device lost what it showed and the mode must be set again.
    virtual bool IsLost() const = 0;
    // Shows the frame, which must be in Format(); false when nothing was shown.
    virtual bool Present(const Frame& frame) = 0;
    // What the display shows now, as width x height pixels 0x00RRGGBB of the
    // picture (the letterbox bars left out); false when it cannot be read.
    virtual bool ReadBack(std::vector<std::uint32_t>& pixels, int* width, int* height) = 0;
};

std::unique_ptr<Display> CreateDisplay();
std::unique_ptr<Display> CreateDisplay(Backend backend);

// The desktop's depth, which windowed modes take.
int DesktopBitsPerPixel();
// The format of a depth: 16 RGB565, 24 three bytes B, G, R, 32 B, G, R, X;
// None for any other depth (8-bit palettes included).
DisplayFormat FormatForDepth(int bitsPerPixel);

// A frame as a 24-bit bottom-up BMP file; false when it cannot be written.
bool WriteFrameBmp(const std::string& path, const Frame& frame);

}  // namespace platform

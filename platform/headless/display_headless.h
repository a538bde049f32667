#pragma once
// The headless backend behind platform/display.h: no device; every presented
// frame is kept for tests (its pixels, or only a checksum past a limit), and
// with MORVEL_DUMP=DIR each one is also written there as a BMP file. Tests
// refuse modes, change the desktop's depth or lose the device here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace platform::headless {

std::unique_ptr<Display> CreateHeadlessDisplay();

struct PresentedFrame {
    int width = 0;
    int height = 0;
    DisplayFormat format = DisplayFormat::None;
    bool fullScreen = false;
    std::uint64_t checksum = 0;         // of the pixels as 0x00RRGGBB, rows top-down
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB; empty past the copy limit
};

// Frames presented since the last reset, oldest first.
std::vector<PresentedFrame> PresentedFrames();
std::size_t PresentedFrameCount();
// The checksum PresentedFrame would carry for the pixels of a frame.
std::uint64_t FrameChecksum(const Frame& frame);

// Frames beyond this many keep only their checksum (default 64).
void SetFrameCopyLimit(std::size_t frames);
// Modes the test refuses (true: refused); null accepts every valid mode.
void SetModeRefusal(std::function<bool(const DisplayMode&)> refuse);
void SetDesktopBitsPerPixel(int bitsPerPixel);
int DesktopBitsPerPixel();
// The current mode's device is lost until the next successful SetMode.
void LoseDisplay();

// Every SetMode asked for and whether it succeeded, in order.
struct ModeAttempt {
    DisplayMode mode;
    bool accepted = false;
};
std::vector<ModeAttempt> ModeAttempts();

// Forgets the frames and attempts; accepts every mode, desktop 32 bits.
void ResetDisplay();

}  // namespace platform::headless

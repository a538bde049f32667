#pragma once
// The headless backend behind platform/display.h: no device. Presented
// frames are counted; a test that asks for them (KeepFrames) gets a record of
// each one after that (its checksum, and its pixels for the first few), and
// with MORVEL_DUMP=DIR each one is also written there as a BMP file. A run
// that asks for neither keeps no frame, so it measures the game alone. Tests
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

// The frames presented while they were kept, oldest first.
std::vector<PresentedFrame> PresentedFrames();
// Frames presented since the last reset, kept or not.
std::size_t PresentedFrameCount();
// The checksum PresentedFrame would carry for the pixels of a frame.
std::uint64_t FrameChecksum(const Frame& frame);

// From now on each presented frame is kept: its checksum, and its pixels
// while fewer than `withPixels` frames are kept (ReadBack then answers from
// the last of them).
void KeepFrames(std::size_t withPixels);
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

// Forgets the frames and attempts and keeps no more frames; accepts every
// mode, desktop 32 bits.
void ResetDisplay();

}  // namespace platform::headless

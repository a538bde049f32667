// A real SDL window and renderer (SDL's dummy video driver when there is no
// display): a frame of each format is presented and read back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/window.h"

namespace {

// An SDL window, on SDL's dummy video driver where no display is.
std::unique_ptr<platform::Window> OpenableSdlWindow() {
    // The driver is set only if the environment names neither a driver nor a display. It then
    // stays set for the later tests of this process. The window is returned unopened; the caller
    // opens it.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    return platform::CreateWindow(platform::Backend::Sdl);
}

using platform::DisplayFormat;

TEST(SdlDisplaySmoke, PresentsAndReadsBackEachFormat) {
    auto window = OpenableSdlWindow();
    ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    {
        // The display lives in an inner scope, so it is destroyed before its window is closed.
        auto display = platform::CreateDisplay(platform::Backend::Sdl);
        EXPECT_FALSE(display->SetMode(nullptr, platform::DisplayMode{false, 640, 480, 0})) << "a window is needed";
        EXPECT_FALSE(display->SetMode(window.get(), platform::DisplayMode{true, 640, 480, 8}))
            << "8-bit palettes are refused";
        // The same display and window go through all three depths, so each mode after the first
        // replaces one in use.
        for (int bits : {16, 24, 32}) {
            ASSERT_TRUE(display->SetMode(window.get(), platform::DisplayMode{true, 640, 480, bits})) << bits;
            const DisplayFormat format = display->Format();
            ASSERT_EQ(format, platform::FormatForDepth(bits));
            // A test pattern: colour bars over a gradient, exact in every format.
            const int bpp = platform::BytesPerPixel(format);
            std::vector<std::uint8_t> pixels(640 * 480 * bpp);
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    // Eight bars of 80 pixels, whose number's bits switch red, green and blue. At
                    // x = 500 the bar is 6: red and green on, blue off. In the odd bars blue
                    // follows y. The masks leave the low 3, 2 and 3 bits zero, so packing to 5, 6
                    // and 5 bits loses nothing.
                    const std::uint32_t bar = (x / 80) & 7;
                    const std::uint32_t r = (bar & 4) ? 0xF8 : 0, g = (bar & 2) ? 0xFC : 0,
                                        b = (bar & 1) ? (y & 0xF8) : 0;
                    std::uint8_t* p = &pixels[(y * 640 + x) * bpp];
                    if (bpp == 2) {
                        // Red 0xF8 and green 0xFC without blue give 0xF800 | 0x07E0 = 0xFFE0,
                        // stored low byte first as E0 FF.
                        const std::uint16_t w = std::uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
                        p[0] = std::uint8_t(w);
                        p[1] = std::uint8_t(w >> 8);
                    } else {
                        // Blue comes first in memory in both the 24-bit and the 32-bit format. The
                        // fourth byte of a 32-bit pixel stays zero from the vector.
                        p[0] = std::uint8_t(b);
                        p[1] = std::uint8_t(g);
                        p[2] = std::uint8_t(r);
                    }
                }
            platform::Frame frame{pixels.data(), 640 * bpp, 640, 480, format};
            ASSERT_TRUE(display->Present(frame));
            std::vector<std::uint32_t> back;
            int w = 0, h = 0;
            ASSERT_TRUE(display->ReadBack(back, &w, &h));
            ASSERT_EQ(w, 640);
            ASSERT_EQ(h, 480);
            // 16-bit channels widen to 8 bits inside SDL, within a step of ours.
            const int tolerance = bpp == 2 ? 2 : 0;
            int wrong = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const std::uint32_t got = back[y * 640 + x];
                    // The expected value is read from the frame that was presented, in the same
                    // red, green, blue layout as the read-back pixel, whatever the format.
                    const std::uint32_t want = platform::ReadFramePixel(pixels.data(), 640 * bpp, format, x, y);
                    // Channels are compared one by one so that the tolerance applies to each of
                    // them. The break counts a pixel once even if several channels are off.
                    for (int shift : {0, 8, 16})
                        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > tolerance) {
                            ++wrong;
                            break;
                        }
                }
            EXPECT_EQ(wrong, 0) << bits << "-bit frame";
        }
        display->Release();
        EXPECT_EQ(display->Format(), DisplayFormat::None);
    }
    window->Close();
}

// A window twice the picture's size shows every picture pixel as a block of
// two by two.
TEST(SdlDisplaySmoke, ScalesThePictureIntoALargerWindow) {
    auto window = OpenableSdlWindow();
    ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    {
        auto display = platform::CreateDisplay(platform::Backend::Sdl);
        ASSERT_TRUE(display->SetMode(window.get(), platform::DisplayMode{false, 640, 480, 0}));
        ASSERT_TRUE(window->SetClientSize(1280, 960));
        std::vector<platform::WindowMessage> messages;
        // Messages are polled before the size is read, so that a resize reported by the window
        // system can take effect first.
        window->PollMessages(messages);
        if (window->PictureArea().width != 1280) GTEST_SKIP() << "the video driver keeps the window's size";
        std::vector<std::uint32_t> pixels(640 * 480);
        // Neighbouring pixels differ, by 0x10203 along a row, so a picture shifted by a pixel or
        // blended between pixels would not match.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels[y * 640 + x] = std::uint32_t(x * 0x10203 + y * 0x30201) & 0xFFFFFF;
        const platform::Frame frame{reinterpret_cast<const std::uint8_t*>(pixels.data()), 640 * 4, 640, 480,
                                    display->Format()};
        // The pattern is written as 32-bit words, so it is only valid if the window's mode took
        // this format.
        ASSERT_EQ(frame.format, DisplayFormat::Xrgb32);
        ASSERT_TRUE(display->Present(frame));
        std::vector<std::uint32_t> back;
        int w = 0, h = 0;
        ASSERT_TRUE(display->ReadBack(back, &w, &h));
        ASSERT_EQ(w, 1280);
        ASSERT_EQ(h, 960);
        int wrong = 0;
        // Halving the coordinates finds the source pixel: window pixel (5, 3) comes from picture
        // pixel (2, 1), index 642. The comparison is exact, so the scaling must not smooth.
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 1280; ++x) wrong += back[y * 1280 + x] != pixels[(y / 2) * 640 + x / 2];
        EXPECT_EQ(wrong, 0);
    }
    window->Close();
}

// Here the window goes before the display, the reverse of the other tests. The display must notice
// the loss, refuse the frame and still be destroyed without trouble.
TEST(SdlDisplaySmoke, WindowClosedFirst) {
    auto window = OpenableSdlWindow();
    ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    auto display = platform::CreateDisplay(platform::Backend::Sdl);
    ASSERT_TRUE(display->SetMode(window.get(), platform::DisplayMode{false, 640, 480, 0}));
    std::vector<std::uint8_t> pixels(640 * 480 * 4, 0x40);
    const platform::Frame frame{pixels.data(), 640 * 4, 640, 480, display->Format()};
    EXPECT_TRUE(display->Present(frame));
    window->Close();
    EXPECT_FALSE(display->Present(frame)) << "the window is gone";
    EXPECT_TRUE(display->IsLost());
    display.reset();  // nothing of the gone window is touched
    // The same window object is opened a second time, and a new display on it must take a mode and
    // the same frame as before.
    ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    auto again = platform::CreateDisplay(platform::Backend::Sdl);
    EXPECT_TRUE(again->SetMode(window.get(), platform::DisplayMode{false, 640, 480, 0}));
    EXPECT_TRUE(again->Present(frame));
    again.reset();
    window->Close();
}

}  // namespace

// CScreen on the headless backend, run on an application thread as the game
// runs it: the mode fall-back with refused modes, the restyle pause, frames
// skipped while minimised and after a reactivation that restored the display,
// a lost device, the shake bands, the brightness fade and surfaces re-made
// after a change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>

#include "graphics/plane.h"
#include "graphics/screen.h"
#include "platform/clock.h"
#include "platform/headless/display_headless.h"
#include "platform/headless/window_headless.h"
#include "tests/frame/app_thread.h"

namespace {

namespace hl = platform::headless;
using platform::DisplayMode;

// Counts the restyle pauses (sleeps of 500 ms) and sleeps the others for real.
class PauseCounter : public platform::Clock {
public:
    PauseCounter() { platform::InstallClock(this); }
    ~PauseCounter() override { platform::InstallClock(nullptr); }
    std::uint32_t NowMs() override { return 0; }
    void SleepMs(std::uint32_t ms) override {
        if (ms == 500)
            ++pauses;
        else
            usleep(ms * 1000);
    }
    std::atomic<int> pauses{0};
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::ResetDisplay();
        hl::KeepFrames(64);
    }
    void TearDown() override {
        hl::ResetDisplay();
        platform::script::ResetDevices();
    }
    // Runs `body` on an application thread with a screen made for it.
    void WithScreen(const std::function<void(BodyFrame&, CScreen&)>& body) {
        RunOnAppThread([&](BodyFrame& frame) {
            smart_ptr<CScreen> screen;
            CScreen::CreateForThread(screen);
            body(frame, *screen);
            CThreadLocalPlaneFactory.ReleaseThread();
        });
    }
    PauseCounter clock_;  // no real pauses in these tests
};

std::uint32_t Frame(std::size_t index, int x, int y) {
    const auto frames = hl::PresentedFrames();
    if (index >= frames.size()) return 0xDEADBEEF;
    return frames[index].pixels[std::size_t(y) * frames[index].width + x];
}

TEST_F(ScreenTest, SetDisplayFromMainKeepsTheSizeAndTakesSixteenBits) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        EXPECT_EQ(screen.GetDisplayState(), 0);
        EXPECT_EQ(screen.SetDisplayFromMain(true, 0, 0, 0), 0);
        bool full = false;
        int w = 0, h = 0, bpp = 0;
        screen.GetDisplayMode(&full, &w, &h, &bpp);
        EXPECT_TRUE(full);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        EXPECT_EQ(bpp, 16);
        EXPECT_EQ(screen.GetBackBuffer()->GetSurfaceType(), Rgb565);
        EXPECT_EQ(screen.GetPrimarySurface()->GetSurfaceType(), Rgb565);
        EXPECT_TRUE(platform::script::GetWindowRecord().fullScreen);
        EXPECT_FALSE(platform::script::GetWindowRecord().cursorShown) << "no cursor in full screen";
    });
}

TEST_F(ScreenTest, FallBackOrder) {
    struct Case {
        const char* name;
        std::function<bool(const DisplayMode&)> refuse;
        int result;
        bool fullScreen;
        int bpp;
        SurfaceType back;
        std::size_t attempts;
    } cases[] = {
        {"full screen taken", nullptr, 0, true, 24, Rgb888, 1},
        {"full screen refused: a window", [](const DisplayMode& m) { return m.fullScreen; }, 0, false, 0, Xrgb8888, 2},
        {"everything refused", [](const DisplayMode&) { return true; }, 2, false, 24, FormatQueryFailed, 2},
    };
    for (const Case& c : cases) {
        hl::ResetDisplay();
        WithScreen([&](BodyFrame&, CScreen& screen) {
            ASSERT_EQ(screen.SetDisplayFromMain(true, 640, 480, 24), 0);
            hl::ResetDisplay();
            hl::SetModeRefusal(c.refuse);
            EXPECT_EQ(screen.ChangeDisplayRetry(true), c.result) << c.name;
            bool full = false;
            int w = 0, h = 0, bpp = 0;
            screen.GetDisplayMode(&full, &w, &h, &bpp);
            EXPECT_EQ(bpp, c.bpp) << c.name;
            EXPECT_EQ(screen.IsChangePending(), c.result != 0) << c.name;
            if (c.result == 0) {
                EXPECT_EQ(full, c.fullScreen) << c.name;
                EXPECT_EQ(screen.GetBackBuffer()->GetSurfaceType(), c.back) << c.name;
            }
            EXPECT_EQ(hl::ModeAttempts().size(), c.attempts) << c.name;
            if (c.result != 0) {
                screen.Present();
                EXPECT_EQ(hl::PresentedFrameCount(), 0u) << "nothing to show without a mode";
            }
        });
    }
}

TEST_F(ScreenTest, FirstDepthThatWorksWins) {
    hl::SetModeRefusal([](const DisplayMode& m) { return m.fullScreen && m.bitsPerPixel == 32; });
    WithScreen([](BodyFrame&, CScreen& screen) {
        screen.ReleaseDisplay();
        for (int bpp : {32, 24, 16}) screen.ChangeDisplay(640, 480, true, bpp);
        screen.ChangeDisplay(640, 480, false, 0);
        EXPECT_EQ(screen.ApplyDisplayMode(), 0);
        const auto attempts = hl::ModeAttempts();
        ASSERT_EQ(attempts.size(), 2u) << "once one works the rest do nothing";
        EXPECT_EQ(attempts[1].mode.bitsPerPixel, 24);
        EXPECT_EQ(screen.GetBackBuffer()->GetSurfaceType(), Rgb888);
        EXPECT_EQ(hl::ModeAttempts().size(), 2u);
    });
}

TEST_F(ScreenTest, OnlyChangesInvolvingFullScreenPause) {
    PauseCounter& clock = clock_;
    WithScreen([&clock](BodyFrame&, CScreen& screen) {
        EXPECT_EQ(screen.ChangeDisplayRetry(false), 0);
        EXPECT_EQ(screen.ChangeDisplayRetry(false), 0);
        EXPECT_EQ(clock.pauses, 0) << "window to window: no pause";
        // After a window the stored depth is 0: full screen then takes the desktop's.
        EXPECT_EQ(screen.ChangeDisplayRetry(true), 0);
        EXPECT_TRUE(screen.IsFullScreen());
        EXPECT_EQ(clock.pauses, 1);
        EXPECT_EQ(screen.ChangeDisplayRetry(false), 0);
        EXPECT_EQ(clock.pauses, 2) << "leaving full screen pauses too";
    });
}

TEST_F(ScreenTest, PresentSkipsWhileMinimisedAndOnceAfterReactivation) {
    WithScreen([](BodyFrame& frame, CScreen& screen) {
        ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
        screen.Present();
        EXPECT_EQ(hl::PresentedFrameCount(), 1u);

        platform::script::SendWindowEvent(platform::script::WindowEvent::Minimize);
        frame.PumpMessage();
        screen.Present();
        EXPECT_EQ(hl::PresentedFrameCount(), 1u) << "minimised";
        platform::script::SendWindowEvent(platform::script::WindowEvent::Restore);
        frame.PumpMessage();

        frame.GetWindow()->SendMessage(platform::msg::kActivateApp, 1);
        EXPECT_TRUE(screen.IsReactivated());
        hl::LoseDisplay();
        const std::size_t attempts = hl::ModeAttempts().size();
        screen.Present();
        EXPECT_EQ(hl::PresentedFrameCount(), 1u) << "the first frame back only restores";
        EXPECT_FALSE(screen.IsReactivated());
        EXPECT_GT(hl::ModeAttempts().size(), attempts) << "the lost mode was set again";
        screen.Present();
        EXPECT_EQ(hl::PresentedFrameCount(), 2u);

        // A pump that answers false (the application is stopping) keeps the flag.
        frame.GetWindow()->SendMessage(platform::msg::kActivateApp, 1);
        frame.Close();
        screen.Present();
        screen.Present();
        EXPECT_TRUE(screen.IsReactivated());
        EXPECT_EQ(hl::PresentedFrameCount(), 2u);
    });
}

// The frame after an activation is shown unless the display had to be set
// again; a minimise that the activation frame's pump brings still hides it.
TEST_F(ScreenTest, TheFrameAfterAnActivationIsShownUnlessTheDisplayWasRestored) {
    struct Case {
        const char* name;
        bool lose;            // the display is lost before the frame
        bool minimiseQueued;  // a minimise waits behind the activation
        std::size_t shown;    // frames presented by that frame
        bool modeSetAgain;
    } cases[] = {
        {"nothing lost: shown", false, false, 1, false},
        {"display lost: restored, not shown", true, false, 0, true},
        {"minimised meanwhile: not shown", false, true, 0, false},
    };
    for (const Case& c : cases) {
        hl::ResetDisplay();
        platform::script::ResetDevices();
        WithScreen([&c](BodyFrame& frame, CScreen& screen) {
            ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
            // The window's activation, as the window system sends it.
            platform::script::SendWindowEvent(platform::script::WindowEvent::Activate);
            frame.PumpMessage();
            ASSERT_TRUE(screen.IsReactivated()) << c.name;
            if (c.lose) hl::LoseDisplay();
            if (c.minimiseQueued) platform::script::SendWindowEvent(platform::script::WindowEvent::Minimize);
            const std::size_t attempts = hl::ModeAttempts().size();
            screen.Present();
            EXPECT_EQ(hl::PresentedFrameCount(), c.shown) << c.name;
            EXPECT_FALSE(screen.IsReactivated()) << c.name << ": checked once";
            EXPECT_EQ(hl::ModeAttempts().size() > attempts, c.modeSetAgain) << c.name;
            if (c.minimiseQueued) {
                platform::script::SendWindowEvent(platform::script::WindowEvent::Restore);
                frame.PumpMessage();
            }
            screen.Present();
            EXPECT_EQ(hl::PresentedFrameCount(), c.shown + 1) << c.name << ": the next frame is shown";
        });
    }
}

TEST_F(ScreenTest, ShakeBandsTakeTheFillColourInTheScreensFormat) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        ASSERT_EQ(screen.SetDisplayFromMain(true, 0, 0, 16), 0);
        CDIBSurface* back = screen.GetBackBuffer();
        // Column x of the back buffer carries x in its red channel (565 steps of 8).
        for (int x = 0; x < 32; ++x) {
            back->SetFillColor(0xFF000000u | std::uint32_t(x * 8) << 16);
            const Rect column{x, 0, x + 1, 480};
            back->Clear(&column);
        }
        back->SetFillColor(0x000000FF);  // blue bands
        struct Case {
            int dx, dy;
            int bandX, bandY;    // a pixel inside a band
            int imageX, imageY;  // where back buffer column 0 lands
        } cases[] = {{4, 0, 3, 100, 4, 0}, {-4, 0, 639, 100, -1, 0}, {0, 3, 10, 2, 0, 3}, {2, -3, 10, 478, 2, 0}};
        std::size_t index = 0;
        for (const Case& c : cases) {
            screen.SetShakeOffset(c.dx, c.dy);
            screen.Present();
            EXPECT_EQ(Frame(index, c.bandX, c.bandY), 0x0000FFu) << c.dx << "," << c.dy;
            if (c.imageX >= 0) {
                EXPECT_EQ(Frame(index, c.imageX, c.imageY + 10), 0u) << "column 0";
                EXPECT_EQ(Frame(index, c.imageX + 5, c.imageY + 10), 0x290000u) << "column 5";
            } else {
                EXPECT_EQ(Frame(index, 0, 10), 0x210000u) << "column 4 lands at 0";
            }
            ++index;
        }
        // (+4, 0): exactly four band columns.
        EXPECT_EQ(Frame(0, 0, 0), 0x0000FFu);
        EXPECT_EQ(Frame(0, 4, 0), 0u);
        screen.SetShakeOffset(0, 0);
        screen.Present();
        EXPECT_EQ(Frame(index, 0, 0), 0u);
        EXPECT_EQ(Frame(index, 31, 0), 0xFF0000u) << "column 31: red 248 widened from five bits";
    });
}

// A whole frame without a shake goes to the display from the back buffer
// itself, leaving the primary alone; a shaken frame is composed in the primary
// and a partial one after such frames composes the whole, not around what the
// primary held from an older frame.
TEST_F(ScreenTest, AWholeUnshakenFrameIsShownFromTheBackBufferItself) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
        CDIBSurface* back = screen.GetBackBuffer();
        CDIBSurface* primary = screen.GetPrimarySurface();
        ASSERT_EQ(primary->GetSurfaceType(), Xrgb8888);
        auto fill = [](CDIBSurface* surface, std::uint32_t colour, const Rect* area = nullptr) {
            surface->SetFillColor(0xFF000000u | colour);
            surface->Clear(area);
        };
        auto primaryAt = [primary](int x, int y) {
            const CSurfaceInfo* info = primary->GetSurfaceInfo();
            const auto* row = static_cast<const std::uint8_t*>(info->bits) + std::ptrdiff_t(y) * info->pitch;
            return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
        };

        fill(primary, 0x123456);
        fill(back, 0x00FF00);
        screen.Present();
        EXPECT_EQ(Frame(0, 0, 0), 0x00FF00u);
        EXPECT_EQ(Frame(0, 639, 479), 0x00FF00u);
        EXPECT_EQ(primaryAt(320, 240), 0x123456u) << "the whole frame was copied through the primary";

        // Shaken: composed in the primary, bands and all.
        fill(back, 0xFF0000);
        back->SetFillColor(0xFF000000u);  // black bands
        screen.SetShakeOffset(4, 0);
        screen.Present();
        EXPECT_EQ(Frame(1, 2, 100), 0u) << "band";
        EXPECT_EQ(Frame(1, 4, 100), 0xFF0000u);
        screen.SetShakeOffset(0, 0);

        // A whole frame, then a partial one that only changes the left half.
        fill(back, 0x0000FF);
        screen.Present();
        EXPECT_EQ(Frame(2, 600, 10), 0x0000FFu);
        const Rect left{0, 0, 320, 480};
        fill(back, 0xFFFFFF, &left);
        screen.Present(&left);
        EXPECT_EQ(Frame(3, 10, 10), 0xFFFFFFu);
        EXPECT_EQ(Frame(3, 600, 10), 0x0000FFu) << "the right half is not the older shaken frame";
        EXPECT_EQ(Frame(3, 2, 100), 0xFFFFFFu);
    });
}

// The display reads the back buffer's pixels directly: a clear still owed
// (nothing was drawn after it) is done before they are shown, whole or
// shaken.
TEST_F(ScreenTest, AClearOwedIsDoneBeforeTheFrameIsShown) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
        CDIBSurface* back = screen.GetBackBuffer();
        for (const int shake : {0, 4}) {
            back->SetFillColor(0xFF00FF00u);
            back->Clear(nullptr);
            back->SetFillColor(0xFF102030u);
            back->GetSurfaceInfo()->ClearBeforeNextUse();
            screen.SetShakeOffset(shake, 0);
            screen.Present(nullptr, false);
            const std::size_t frame = hl::PresentedFrames().size() - 1;
            EXPECT_EQ(Frame(frame, 100, 100), 0x102030u) << "shake " << shake;
            EXPECT_EQ(Frame(frame, 639, 479), 0x102030u) << "shake " << shake;
            EXPECT_FALSE(back->GetSurfaceInfo()->IsClearPending());
        }
        screen.SetShakeOffset(0, 0);
    });
}

TEST_F(ScreenTest, BrightnessDimsTheBackBuffer) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
        CDIBSurface* back = screen.GetBackBuffer();
        back->SetFillColor(0xFFFFFFFF);
        back->Clear(nullptr);
        screen.Present();
        EXPECT_EQ(Frame(0, 5, 5), 0xFFFFFFu) << "256: unchanged";
        screen.SetBrightness(128);
        screen.Present();
        const std::uint32_t dim = Frame(1, 5, 5);
        EXPECT_NEAR(double(dim >> 16), 128.0, 2.0);
        EXPECT_EQ(dim >> 16, dim & 0xFF);
        screen.Present(nullptr, false);
        EXPECT_EQ(Frame(2, 5, 5), dim) << "no listeners, no fade";
    });
}

TEST_F(ScreenTest, PlanesFollowTheMode) {
    WithScreen([](BodyFrame&, CScreen& screen) {
        ASSERT_EQ(screen.SetDisplayFromMain(true, 0, 0, 16), 0);
        CPlane plane;
        CDIBSurface* dib = static_cast<CDIBSurface*>(plane.get());
        ASSERT_EQ(dib->CreateSurface(8, 8, false), 0);
        EXPECT_EQ(dib->GetSurfaceType(), Rgb565);
        const auto& listed = screen.GetSurfaces();
        EXPECT_NE(std::find(listed.begin(), listed.end(), dib), listed.end()) << "bound to the thread's screen";
        ASSERT_EQ(screen.ChangeDisplayRetry(false), 0);
        EXPECT_EQ(dib->GetSurfaceType(), Xrgb8888) << "re-made for the 32-bit window";
        EXPECT_EQ(screen.GetBackBuffer()->GetSurfaceType(), Xrgb8888);
    });
}

}  // namespace

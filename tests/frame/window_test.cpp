/*
 * Checks the window class against the headless backend: each test acts on a CWindow and then reads
 * the scripted device's window record to see what reached the native side. Messages arrive either
 * directly through SendMessage or queued by the script and delivered by DispatchPending, and hooks
 * in the window's list see them on the way. The full-screen request is shared by the whole class,
 * so the fixture clears it around each test.
 */
#include "frame/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/window_ime.h"
#include "platform/backend.h"
#include "platform/script/script_devices.h"
#include "platform/window.h"

namespace {
namespace msg = platform::msg;

// Records what it sees and answers as told.
class RecordingHook : public IWindowHook {
public:
    // With takes left at 0 the hook answers 0 to every message except number 0, so in these tests
    // it only watches.
    RecordingHook(std::string name, std::vector<std::string>* log, std::uint32_t takes = 0)
        : name_(std::move(name)), log_(log), takes_(takes) {}
    // A non-zero answer ends the walk through the hook list and becomes the result of SendMessage;
    // 7 is just a value that is easy to recognise there.
    std::int32_t WndProc(WindowHandle, std::uint32_t m, platform::MessageWParam, platform::MessageLParam) override {
        log_->push_back(name_ + ":" + std::to_string(m));
        return m == takes_ ? 7 : 0;
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
    std::uint32_t takes_;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::script::ResetDevices();
        // The request is static state and outlives a window, so one left on by another test would
        // make Create open in full screen.
        window.SetFullScreen(false);
    }
    void TearDown() override {
        // The native window is released before the devices are reset, so it closes while the
        // record it belongs to is still in place.
        window.ReleaseNative();
        window.SetFullScreen(false);
        platform::script::ResetDevices();
    }

    CWindow window;
};

TEST_F(WindowTest, CreateOpensTheNativeWindowWithTheOptions) {
    EXPECT_EQ(window.GetHWnd(), nullptr);
    CWindowOption option;
    option.caption = "Morvel ver1.03";
    option.style = 0xCA0000;
    ASSERT_EQ(window.Create(option, nullptr), 0);
    ASSERT_NE(window.GetHWnd(), nullptr);
    const platform::script::WindowRecord record = platform::script::GetWindowRecord();
    EXPECT_TRUE(record.open);
    EXPECT_TRUE(record.visible) << "a sized window is shown even without the visible style";
    EXPECT_FALSE(record.fullScreen);
    EXPECT_EQ(record.caption, "Morvel ver1.03");
    // The option names no size, so 640 by 480 is the default.
    EXPECT_EQ(record.clientWidth, 640);
    EXPECT_EQ(record.clientHeight, 480);
    EXPECT_EQ(CThreadWindow::GetInstance()->Get(), window.GetHWnd());
}

TEST_F(WindowTest, FullScreenRequestDecidesTheMode) {
    // The request has to come before Create, which picks the mode from it.
    window.SetFullScreen(true);
    EXPECT_TRUE(CWindow::IsFullScreenRequested());
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    EXPECT_TRUE(platform::script::GetWindowRecord().fullScreen);
    EXPECT_EQ(window.SetPos(10, 10), 1) << "no moving in full screen";
}

TEST_F(WindowTest, HooksSeeMessagesInOrderAndTheFirstAnswerWins) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    std::vector<std::string> log;
    RecordingHook a("a", &log, msg::kKeyDown), b("b", &log);
    window.GetHookList()->Add(&a);
    window.GetHookList()->Add(&b);
    EXPECT_EQ(window.SendMessage(msg::kKeyDown), 7);
    EXPECT_EQ(window.SendMessage(msg::kPaint), 0);
    // Hook a answers key-down (256), so b does not see it; paint (15) is answered by neither and
    // reaches both in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"a:256", "a:15", "b:15"}));

    log.clear();
    window.GetHookList()->Remove(&a);
    platform::script::PressKey(0x01, true);
    // The key press waits in the queue until this call hands it to the hooks.
    window.DispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"b:256"}));
    // The hooks are locals and are gone before TearDown releases the window, so the list must drop
    // their addresses here.
    window.ClearHooks();
}

TEST_F(WindowTest, OwnHookTracksMinimizeAndActivation) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    struct Step {
        std::uint32_t message;
        platform::MessageWParam wParam;
        bool minimized;
    };
    // The steps build on each other in one window. Losing activation while minimized leaves the
    // flag set, and gaining it clears the flag without any size message.
    const Step steps[] = {
        {msg::kSize, msg::kSizeMinimized, true}, {msg::kSize, msg::kSizeRestored, false},
        {msg::kSize, msg::kSizeMinimized, true}, {msg::kActivateApp, 0, true},
        {msg::kActivateApp, 1, false},           {msg::kSize, msg::kSizeMaximized, false},
    };
    for (const Step& s : steps) {
        window.SendMessage(s.message, s.wParam);
        EXPECT_EQ(window.IsMinimized(), s.minimized) << s.message << " " << s.wParam;
    }
}

TEST_F(WindowTest, DestroyHidesAndNcDestroyEndsTheHandle) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    // The destroy message alone hides the window and turns its style to popup; the handle stays
    // valid until ReleaseNative.
    window.SendMessage(msg::kDestroy);
    EXPECT_NE(window.GetHWnd(), nullptr);
    EXPECT_FALSE(platform::script::GetWindowRecord().visible);
    EXPECT_EQ(window.GetOption().style, window_style::kPopup);
    window.ReleaseNative();
    EXPECT_EQ(window.GetHWnd(), nullptr);
    EXPECT_FALSE(platform::script::GetWindowRecord().open);
    EXPECT_EQ(CThreadWindow::GetInstance()->Get(), nullptr);
}

TEST_F(WindowTest, UnhandledCloseDestroysTheWindow) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    std::vector<std::string> log;
    RecordingHook watcher("w", &log);
    window.GetHookList()->Add(&watcher);
    platform::script::SendWindowEvent(platform::script::WindowEvent::Close);
    window.DispatchPending();
    // The watcher answers 0 to close (16), so the window goes on to destroy (2) and the final
    // non-client destroy (130), after which the handle is null.
    EXPECT_EQ(log, (std::vector<std::string>{"w:16", "w:2", "w:130"}));
    EXPECT_EQ(window.GetHWnd(), nullptr);
}

TEST_F(WindowTest, ChangeScreenModeActsOnlyOnAChange) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    window.ChangeScreenMode();
    EXPECT_FALSE(platform::script::GetWindowRecord().fullScreen);

    window.SetFullScreen(true);
    window.ChangeScreenMode();
    EXPECT_TRUE(platform::script::GetWindowRecord().fullScreen);
    EXPECT_EQ(CImeControl::GetInstance()->GetMode(), CImeControl::kDisabled);
    EXPECT_FALSE(platform::script::GetWindowRecord().textInput);

    window.SetFullScreen(false);
    // The size is only stored here; the ChangeScreenMode below applies it together with the switch
    // back to a window.
    window.SetSizeLater(800, 600);
    window.ChangeScreenMode();
    platform::script::WindowRecord record = platform::script::GetWindowRecord();
    EXPECT_FALSE(record.fullScreen);
    EXPECT_EQ(record.clientWidth, 800);
    EXPECT_TRUE(record.textInput) << "text input is on in a window";

    // Same mode, nothing pending: nothing happens, even if the window was changed behind its back.
    window.GetHWnd()->SetClientSize(320, 200);
    window.ChangeScreenMode();
    EXPECT_EQ(platform::script::GetWindowRecord().clientWidth, 320);
    // The mode is still the same, but the request marks a change as pending, so the stored width
    // of 800 replaces the 320 set directly.
    window.RequestModeChange(12345);
    window.ChangeScreenMode();
    EXPECT_EQ(platform::script::GetWindowRecord().clientWidth, 800) << "a requested change re-applies the window";
}

TEST_F(WindowTest, CursorShowsOnlyWhenAskedAndNotHidden) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    EXPECT_TRUE(window.IsCursorShown());
    window.ShowCursorState(false);
    EXPECT_FALSE(platform::script::GetWindowRecord().cursorShown);
    window.ShowCursorState(true);
    EXPECT_TRUE(platform::script::GetWindowRecord().cursorShown);
    window.SetCursorHidden(true);
    EXPECT_FALSE(platform::script::GetWindowRecord().cursorShown);
    window.ShowCursorState(true);
    EXPECT_FALSE(window.IsCursorShown()) << "hidden mode wins";
    // The show state was left on, so lifting hidden mode is enough to bring the cursor back.
    window.SetCursorHidden(false);
    EXPECT_TRUE(platform::script::GetWindowRecord().cursorShown);

    window.SetCursorHidden(true);
    // No ChangeScreenMode follows, so the request alone is what keeps the cursor hidden.
    window.SetFullScreen(true);
    window.SetCursorHidden(false);
    EXPECT_FALSE(platform::script::GetWindowRecord().cursorShown) << "full screen keeps the cursor hidden";
}

TEST_F(WindowTest, SizeAndPositionInAWindow) {
    ASSERT_EQ(window.Create(CWindowOption{}, nullptr), 0);
    EXPECT_EQ(window.SetPos(30, 40), 0);
    EXPECT_EQ(platform::script::GetWindowRecord().x, 30);
    EXPECT_EQ(window.SetSize(1024, 768), 0);
    EXPECT_EQ(platform::script::GetWindowRecord().clientWidth, 1024);
    // The new size is also written to the option, not just to the native window.
    EXPECT_EQ(window.GetOption().width, 1024);
}

}  // namespace

/*
 * Tests the keyboard and mouse devices, and the default virtual keys over keyboard and joystick,
 * with scripted input on the headless backend. Most tests run their body through RunOnAppThread,
 * which gives them a frame with a window; the two without it show what the devices report when the
 * thread has no window. Key tests script an event and poll with Input. Mouse tests script an
 * event, then call Frame, which takes the snapshot that the push, release and held queries read.
 */
#include <gtest/gtest.h>

#include "app_thread.h"
#include "frame/keyboard.h"
#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "platform/script/script_devices.h"

namespace {
namespace msg = platform::msg;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::script::ResetDevices();
    }
    void TearDown() override {
        // Leaves full screen even when a test ended before doing so itself, so the next one starts
        // windowed.
        CWindow().SetFullScreen(false);
        platform::script::ResetDevices();
    }
};

TEST_F(DeviceTest, KeyboardNeedsTheThreadsWindow) {
    CDirectInputKeyboard keyboard;
    // There is no RunOnAppThread here, so the thread has no window; the key is down in the script,
    // but Input fails with 1 and reads nothing.
    EXPECT_EQ(keyboard.GetState(), CDirectInputKeyboard::kNoWindow);
    platform::script::PressKey(0x01, true);
    EXPECT_EQ(keyboard.Input(), 1);
    EXPECT_FALSE(keyboard.IsKeyPress(0x01));
}

TEST_F(DeviceTest, KeyboardReadsKeysWhileActiveAndSwallowsKeyMessages) {
    RunOnAppThread([](BodyFrame& frame) {
        CDirectInputKeyboard keyboard;
        ASSERT_EQ(keyboard.GetState(), 0);
        platform::script::PressKey(0x1D, true);
        EXPECT_EQ(keyboard.Input(), 0);
        EXPECT_TRUE(keyboard.IsKeyPush(0x1D));
        EXPECT_EQ(keyboard.Input(), 0);
        EXPECT_TRUE(keyboard.IsKeyPress(0x1D));
        EXPECT_FALSE(keyboard.IsKeyPush(0x1D));

        // Every keyboard message stops at the keyboard; others go on.
        for (std::uint32_t m = msg::kKeyFirst; m <= msg::kKeyLast; ++m)
            EXPECT_EQ(frame.GetWindow()->SendMessage(m, 0x1D), 1) << m;
        // 1 means the keyboard took the message and 0 that it went on; the messages just outside
        // the range check that both its ends are exact.
        EXPECT_EQ(frame.GetWindow()->SendMessage(msg::kKeyLast + 1), 0);
        EXPECT_EQ(frame.GetWindow()->SendMessage(msg::kKeyFirst - 1), 0);

        // Loss of focus shows as -1 once, and the next poll gives 1 while the window is inactive.
        // The failed polls leave the keys up, so the key, never released in the script, reads as a
        // new push when the keyboard is taken back.
        platform::script::SendWindowEvent(platform::script::WindowEvent::Deactivate);
        EXPECT_EQ(keyboard.Input(), -1) << "the focus was lost";
        EXPECT_FALSE(keyboard.IsKeyPress(0x1D));
        EXPECT_EQ(keyboard.Input(), 1) << "not taken back while inactive";
        platform::script::SendWindowEvent(platform::script::WindowEvent::Activate);
        EXPECT_EQ(keyboard.Input(), 0) << "taken back on the next poll";
        EXPECT_TRUE(keyboard.IsKeyPush(0x1D));
    });
}

TEST_F(DeviceTest, DefaultKeysCombineKeyboardAndJoystick) {
    platform::JoystickCaps caps;
    const int pad = platform::script::AddJoystick(caps);
    platform::script::SetJoystickState(pad, {32768, 32768, 0});
    RunOnAppThread([pad](BodyFrame&) {
        CDefaultKey keys;
        ASSERT_EQ(keys.AddDevice(11, 0, 0x1D), 0);
        ASSERT_EQ(keys.AddDevice(11, 0, 0x9D), 0);
        struct Case {
            int key;  // a keyboard key, or -1
            platform::JoystickState pad;
            int virtualKey;
        };
        // Each row presses one source, a key or the joystick, and names the one virtual key that
        // must go down. Virtual key 6, for example, is reached by 0x1C, 0x9C, 0x2A, 0x36 and the
        // second button.
        const Case cases[] = {
            {0x01, {32768, 32768, 0}, 0},  {0xC8, {32768, 32768, 0}, 1}, {0x48, {32768, 32768, 0}, 1},
            {-1, {32768, 0, 0}, 1},        {0xD0, {32768, 32768, 0}, 2}, {-1, {32768, 65535, 0}, 2},
            {0xCB, {32768, 32768, 0}, 3},  {-1, {0, 32768, 0}, 3},       {0xCD, {32768, 32768, 0}, 4},
            {-1, {65535, 32768, 0}, 4},    {0x39, {32768, 32768, 0}, 5}, {-1, {32768, 32768, 1}, 5},
            {0x1C, {32768, 32768, 0}, 6},  {0x9C, {32768, 32768, 0}, 6}, {0x2A, {32768, 32768, 0}, 6},
            {0x36, {32768, 32768, 0}, 6},  {-1, {32768, 32768, 2}, 6},   {0x1D, {32768, 32768, 0}, 11},
            {0x9D, {32768, 32768, 0}, 11},
        };
        for (const Case& c : cases) {
            if (c.key >= 0) platform::script::PressKey(c.key, true);
            platform::script::SetJoystickState(pad, c.pad);
            EXPECT_EQ(keys.Input(), 0);
            for (int v = 0; v < 12; ++v)
                EXPECT_EQ(keys.IsKeyPress(v), v == c.virtualKey) << "key " << c.key << " virtual " << v;
            // Released after the checks so the next row starts with one source only; the joystick
            // needs no reset, as each row sets its whole state.
            if (c.key >= 0) platform::script::PressKey(c.key, false);
        }
        platform::script::SetJoystickState(pad, {32768, 32768, 4});  // button 3 is beyond the two the game uses
        keys.Input();
        for (int v = 0; v < 12; ++v) EXPECT_FALSE(keys.IsKeyPress(v)) << v;
    });
}

// Keys pressed between two polls: a tap shorter than a frame pushes once,
// and a key held over a poll, let go and pressed again before the next pushes
// again a poll later, on the keyboard device and on the virtual keys bound to
// it alike. Key events while the application has no focus count for nothing.
TEST_F(DeviceTest, KeyPressesBetweenPollsPushOnce) {
    RunOnAppThread([](BodyFrame&) {
        CDefaultKey keys;
        // The same device that keys polls. The test must not call its Input too: a second poll in
        // the frame would use up the push.
        smart_ptr<CKeyBase> keyboard = keys.GetDevice(0);
        ASSERT_TRUE(keyboard);
        struct Poll {
            bool escPush, escPress, f5Push;
        };
        auto poll = [&] {
            keys.Input();
            return Poll{keys.IsKeyPush(vkey::kEscape), keys.IsKeyPress(vkey::kEscape), keyboard->IsKeyPush(0x3F)};
        };
        auto tap = [](int code) {
            platform::script::PressKey(code, true);
            platform::script::PressKey(code, false);
        };
        poll();

        tap(0x01);
        tap(0x3F);
        Poll p = poll();
        EXPECT_TRUE(p.escPush && p.escPress && p.f5Push) << "taps of Esc and F5";
        p = poll();
        EXPECT_FALSE(p.escPush || p.escPress || p.f5Push) << "counted once";

        platform::script::PressKey(0x01, true);
        EXPECT_TRUE(poll().escPush);
        EXPECT_FALSE(poll().escPush) << "held";
        // The key is still down, so what counts here is the release in the tap. One poll cannot
        // show both the release and the new press, so the release takes this one and the press
        // waits for the next.
        tap(0x01);
        platform::script::PressKey(0x01, true);  // let go and pressed again between two polls
        p = poll();
        EXPECT_FALSE(p.escPush || p.escPress) << "the release first";
        EXPECT_TRUE(poll().escPush) << "then the new press";
        EXPECT_FALSE(poll().escPush);
        platform::script::PressKey(0x01, false);
        EXPECT_FALSE(poll().escPress);

        platform::script::SendWindowEvent(platform::script::WindowEvent::Deactivate);
        // Polling on both sides of the tap lets the keyboard notice the lost focus before it, and
        // keeps the tap apart from the return of focus.
        poll();
        tap(0x01);
        poll();
        platform::script::SendWindowEvent(platform::script::WindowEvent::Activate);
        p = poll();
        EXPECT_FALSE(p.escPush || p.escPress) << "a tap while inactive";
    });
}

TEST_F(DeviceTest, DefaultKeysWorkWithoutAJoystick) {
    RunOnAppThread([](BodyFrame&) {
        CDefaultKey keys;
        platform::script::PressKey(0x39, true);
        // Input gives the OR of the results, 0 from the keyboard and 1 from the joystick, so a
        // result other than 0 does not mean that no key can be read.
        EXPECT_EQ(keys.Input(), 1) << "the failed joystick reports 1";
        EXPECT_TRUE(keys.IsKeyPress(vkey::kSpace));
    });
}

// One frame of the game: the window's messages, then the mouse's snapshot.
void Frame(BodyFrame& frame, CMouse& mouse) {
    // The pump delivers the scripted events to the mouse, so it goes first; the other way round a
    // click would show up a frame late.
    frame.PumpMessage();
    mouse.Flush();
}

TEST_F(DeviceTest, MouseClickGivesOneEdgeEach) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        // A new mouse starts guarded, which would hold back the push and release looked for below.
        mouse.SetGuardTime(0);
        platform::script::MoveMouse(100, 50);
        Frame(frame, mouse);
        int x = 0, y = 0;
        mouse.GetXY(&x, &y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);

        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsPushLButton());
        EXPECT_FALSE(mouse.IsReleaseLButton());
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsPushLButton()) << "held: no second push";
        EXPECT_TRUE(mouse.IsLButton());
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsReleaseLButton());
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsReleaseLButton());
    });
}

TEST_F(DeviceTest, MouseInfoBits) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        // The left button counts 2 and the right 1, so both held give 3.
        const std::pair<std::pair<bool, bool>, int> cases[] = {
            {{true, true}, 3}, {{true, false}, 2}, {{false, true}, 1}, {{false, false}, 0}};
        for (const auto& [buttons, bits] : cases) {
            platform::script::PressMouseButton(platform::script::MouseButton::Left, buttons.first);
            platform::script::PressMouseButton(platform::script::MouseButton::Right, buttons.second);
            Frame(frame, mouse);
            // The second frame lets the pushes and releases pass, so the bits are read from a
            // settled state.
            Frame(frame, mouse);
            int x, y, info = -1;
            mouse.GetInfo(&x, &y, &info);
            EXPECT_EQ(info, bits);
        }
    });
}

TEST_F(DeviceTest, GuardTimeHoldsEdgesBack) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        EXPECT_TRUE(mouse.IsGuard()) << "a new mouse starts guarded";
        Frame(frame, mouse);
        // Each frame takes one off the guard: the push falls in the frame that leaves 2 and the
        // release in the one that leaves 1, both held back. The third leaves 0, and the right
        // button's push gets through.
        mouse.SetGuardTime(3);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsPushLButton());
        bool left = false, right = false;
        mouse.GetButton(&left, &right);
        EXPECT_TRUE(left) << "GetButton ignores the guard";
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsReleaseLButton());
        EXPECT_TRUE(mouse.IsGuard());
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsGuard());
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsPushRButton());
    });
}

TEST_F(DeviceTest, ClickShorterThanAFrameIsStillSeen) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        mouse.SetGuardTime(0);
        Frame(frame, mouse);
        // Both events land between two snapshots, so the push is reported in the first and the
        // release saved for the second; otherwise the click would vanish, as the button is up at
        // both.
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsPushLButton());
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsReleaseLButton());
        EXPECT_FALSE(mouse.IsLButton());
    });
}

// A button held over a frame, let go and pressed again before the next is
// one more push: released in that frame, pushed in the one after.
TEST_F(DeviceTest, ButtonPressedAgainBetweenFramesPushesAgain) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        mouse.SetGuardTime(0);
        for (platform::script::MouseButton button :
             {platform::script::MouseButton::Left, platform::script::MouseButton::Right}) {
            const bool left = button == platform::script::MouseButton::Left;
            auto pushed = [&] { return left ? mouse.IsPushLButton() : mouse.IsPushRButton(); };
            auto released = [&] { return left ? mouse.IsReleaseLButton() : mouse.IsReleaseRButton(); };
            platform::script::PressMouseButton(button, true);
            Frame(frame, mouse);
            EXPECT_TRUE(pushed());
            platform::script::PressMouseButton(button, false);
            platform::script::PressMouseButton(button, true);
            Frame(frame, mouse);
            EXPECT_TRUE(released()) << left;
            Frame(frame, mouse);
            EXPECT_TRUE(pushed()) << left;
            Frame(frame, mouse);
            EXPECT_FALSE(pushed() || released()) << left;
            platform::script::PressMouseButton(button, false);
            Frame(frame, mouse);
            EXPECT_TRUE(released()) << left;
        }
    });
}

TEST_F(DeviceTest, ButtonReleasedOutsideTheWindowIsNotLeftHeld) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        platform::script::MoveMouse(10, 10);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsLButton());
        platform::script::MoveMouse(700, 10);  // dragged out; the release is never seen
        Frame(frame, mouse);
        EXPECT_FALSE(mouse.IsLButton());

        mouse.SetNoClip(true);
        platform::script::MoveMouse(10, 10);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        platform::script::MoveMouse(-5, 10);
        Frame(frame, mouse);
        EXPECT_TRUE(mouse.IsLButton()) << "no-clip keeps buttons outside";
    });
}

TEST_F(DeviceTest, FullScreenPositionsAreNotClipped) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        // In full screen a position outside the picture can still be on the screen, so -20 and 500
        // must come through as they are, with the button held.
        frame.GetWindow()->SetFullScreen(true);
        platform::script::MoveMouse(-20, 500);  // in a bar of the letterboxed picture
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame(frame, mouse);
        int x = 0, y = 0;
        mouse.GetXY(&x, &y);
        EXPECT_EQ(x, -20);
        EXPECT_EQ(y, 500);
        EXPECT_TRUE(mouse.IsLButton());
        frame.GetWindow()->SetFullScreen(false);
    });
}

TEST_F(DeviceTest, SetXYMovesTheCursor) {
    RunOnAppThread([](BodyFrame& frame) {
        CMouse mouse;
        // SetXY must change the mouse's own position at once and move the platform cursor as well;
        // with only the first, the next frame's snapshot would bring the old position back.
        EXPECT_EQ(mouse.SetXY(320, 240), 0);
        int x = 0, y = 0;
        mouse.GetXY(&x, &y);
        EXPECT_EQ(x, 320);
        Frame(frame, mouse);
        mouse.GetXY(&x, &y);
        EXPECT_EQ(x, 320) << "the platform cursor moved too";
        EXPECT_EQ(y, 240);
    });
}

TEST_F(DeviceTest, MouseWithoutAWindowReportsFailure) {
    CMouse mouse;
    // With no window to read from, Flush gives 1 and the left button reads up.
    EXPECT_EQ(mouse.Flush(), 1);
    EXPECT_FALSE(mouse.IsLButton());
}

}  // namespace

/*
 * Drives the headless window through the hooks in platform::script and checks what the ordinary
 * platform calls then report. Injected input waits until PollMessages hands it over as window
 * messages, while keyboard and joystick state is read directly and window calls are read back
 * through GetWindowRecord. Devices and records are reached through free functions and so are
 * shared between tests, which is why the fixture resets the devices on both sides of each test. A
 * last group checks how the frame limit is read from the environment.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/script/script_devices.h"
#include "platform/window.h"

namespace {
namespace msg = platform::msg;

class HeadlessWindowTest : public ::testing::Test {
protected:
    // The backend is chosen before CreateWindow, and the devices are reset before the window
    // opens, so that input left by an earlier test cannot reach this one.
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        platform::script::ResetDevices();
        window = platform::CreateWindow();
        platform::WindowSettings settings;
        settings.caption = "caption";
        ASSERT_TRUE(window->Open(settings));
    }
    void TearDown() override {
        window.reset();
        platform::script::ResetDevices();
    }
    // Starts from an empty vector, so the result holds just what this one poll delivered. In the
    // scripted test each call also moves the script on by one frame.
    std::vector<platform::WindowMessage> Poll() {
        std::vector<platform::WindowMessage> out;
        window->PollMessages(out);
        return out;
    }

    std::unique_ptr<platform::Window> window;
};

TEST_F(HeadlessWindowTest, DeliversInjectedInputAsMessagesInOrder) {
    platform::script::MoveMouse(10, -3);
    platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
    platform::script::PressKey(0x1C, true);
    platform::script::PressKey(0x1C, true);
    platform::script::SendWindowEvent(platform::script::WindowEvent::Close);
    // Five injected events give five messages; the negative y shows that the sign survives being
    // packed into lParam.
    const auto out = Poll();
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].message, msg::kMouseMove);
    EXPECT_EQ(platform::PointX(out[0].lParam), 10);
    EXPECT_EQ(platform::PointY(out[0].lParam), -3);
    EXPECT_EQ(out[1].message, msg::kLButtonDown);
    EXPECT_EQ(out[1].wParam, msg::kButtonLeft);
    EXPECT_EQ(out[2].message, msg::kKeyDown);
    EXPECT_EQ(out[2].wParam, 0x1Cu);
    EXPECT_EQ(out[2].lParam & msg::kKeyRepeatBit, 0);
    EXPECT_NE(out[3].lParam & msg::kKeyRepeatBit, 0) << "a second down is a repeat";
    EXPECT_EQ(out[4].message, msg::kClose);
    // The first poll took everything, so nothing is delivered twice.
    EXPECT_TRUE(Poll().empty());
}

TEST_F(HeadlessWindowTest, KeysReadUpWhileTheApplicationIsInactive) {
    std::uint8_t keys[platform::kKeyCount];
    platform::script::PressKey(0xC8, true);
    ASSERT_TRUE(platform::ReadKeyboard(keys));
    EXPECT_EQ(keys[0xC8], 0x80);
    // Deactivating hides the held key but does not forget it: after Activate it reads 0x80 again
    // with no new PressKey.
    platform::script::SendWindowEvent(platform::script::WindowEvent::Deactivate);
    ASSERT_TRUE(platform::ReadKeyboard(keys));
    EXPECT_EQ(keys[0xC8], 0);
    EXPECT_FALSE(window->HasFocus());
    platform::script::SendWindowEvent(platform::script::WindowEvent::Activate);
    platform::ReadKeyboard(keys);
    EXPECT_EQ(keys[0xC8], 0x80);
    platform::script::SetKeyboardAvailable(false);
    // The buffer still holds 0x80 from the read before, so the 0 below shows that a failed read
    // clears it as well.
    EXPECT_FALSE(platform::ReadKeyboard(keys));
    EXPECT_EQ(keys[0xC8], 0);
}

TEST_F(HeadlessWindowTest, JoysticksReportStateUntilTheyFail) {
    EXPECT_EQ(platform::JoystickCount(), 0);
    platform::JoystickCaps caps;
    caps.buttons = 4;
    const int id = platform::script::AddJoystick(caps);
    EXPECT_EQ(platform::JoystickCount(), 1);
    // The last value is a bit set: 5 is binary 101, the first and third buttons held.
    platform::script::SetJoystickState(id, {100, 65535, 5});
    platform::JoystickState state;
    ASSERT_TRUE(platform::ReadJoystick(id, &state));
    EXPECT_EQ(state.x, 100u);
    EXPECT_EQ(state.buttons, 5u);
    platform::script::SetJoystickFailing(id, true);
    EXPECT_FALSE(platform::ReadJoystick(id, &state));
    // An id that was not handed out and a negative one are both refused.
    EXPECT_FALSE(platform::ReadJoystick(7, &state));
    EXPECT_FALSE(platform::GetJoystickCaps(-1, &caps));
}

TEST_F(HeadlessWindowTest, RecordsWhatTheWindowWasTold) {
    window->SetFullScreen(true);
    window->ShowCursor(false);
    window->SetTextInput(true);
    EXPECT_TRUE(window->SetClientSize(800, 600));
    // A size with a zero side is refused and leaves the earlier one in place, hence the width of
    // 800 in the record.
    EXPECT_FALSE(window->SetClientSize(0, 600));
    platform::script::WindowRecord record = platform::script::GetWindowRecord();
    EXPECT_TRUE(record.open);
    EXPECT_EQ(record.caption, "caption");
    EXPECT_TRUE(record.fullScreen);
    EXPECT_FALSE(record.cursorShown);
    EXPECT_TRUE(record.textInput);
    EXPECT_EQ(record.clientWidth, 800);
    window->Close();
    EXPECT_FALSE(platform::script::GetWindowRecord().open);
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(HeadlessWindowTest, RaiseRequestsAreCarriedOutAtTheNextPoll) {
    // The count is compared with its value at the start, so raises recorded earlier do not matter.
    const std::uint32_t before = platform::script::GetWindowRecord().raised;
    platform::RequestWindowRaise();
    platform::RequestWindowRaise();
    EXPECT_EQ(platform::script::GetWindowRecord().raised, before);
    Poll();
    EXPECT_EQ(platform::script::GetWindowRecord().raised, before + 1) << "requests pending together raise once";
    Poll();
    EXPECT_EQ(platform::script::GetWindowRecord().raised, before + 1);
}

TEST_F(HeadlessWindowTest, ScriptFromTheEnvironmentDrivesFrames) {
    const std::string path = ::testing::TempDir() + "morvel_input_script.txt";
    {
        std::ofstream file(path);
        // Each line starts with the frame it belongs to, counted from 0; frame 2 has two lines, of
        // which just the button gives a message.
        file << "0 mouse 5 6\n1 button left down\n2 button left up\n2 joystick 0 0 1\n";
    }
    ::setenv("MORVEL_INPUT", path.c_str(), 1);
    // SetUp opened the window before the variable was set, so it is closed and opened again for
    // the script to be picked up.
    window->Close();
    platform::WindowSettings settings;
    ASSERT_TRUE(window->Open(settings));
    ::unsetenv("MORVEL_INPUT");
    EXPECT_EQ(platform::JoystickCount(), 1) << "a script that moves the joystick plugs one in";

    auto frame0 = Poll();
    ASSERT_EQ(frame0.size(), 1u);
    EXPECT_EQ(frame0[0].message, msg::kMouseMove);
    auto frame1 = Poll();
    ASSERT_EQ(frame1.size(), 1u);
    EXPECT_EQ(frame1[0].message, msg::kLButtonDown);
    // The button message carries the pointer position that frame 0 set, x = 5, though its own
    // script line names none.
    EXPECT_EQ(platform::PointX(frame1[0].lParam), 5);
    auto frame2 = Poll();
    ASSERT_EQ(frame2.size(), 1u);
    EXPECT_EQ(frame2[0].message, msg::kLButtonUp);
    platform::JoystickState state;
    ASSERT_TRUE(platform::ReadJoystick(0, &state));
    EXPECT_EQ(state.buttons, 1u);
    EXPECT_EQ(platform::script::GetWindowRecord().polls, 3u);
    std::remove(path.c_str());
}

// The run's limit and the check before the start read the value alike: the
// values the check refuses are the ones the run takes as no limit.
TEST(FrameLimit, ReadsMorvelFrames) {
    // The pair 4294967295 and 4294967296 marks the edge of 32 bits: the first is the largest limit
    // taken, the second is refused instead of wrapping round to 0.
    const struct {
        const char* text;
        std::uint32_t frames;
        bool usable;
    } cases[] = {{"120", 120, true},        {"0", 0, true},    {"", 0, true},
                 {"4294967295", ~0u, true}, {"12x", 0, false}, {"-3", 0, false},
                 {"4294967296", 0, false},  {" 7", 0, false}};
    for (const auto& c : cases) {
        ::setenv("MORVEL_FRAMES", c.text, 1);
        EXPECT_EQ(platform::FrameLimitFromEnvironment(), c.frames) << c.text;
        // Starts at a value that no case expects, so a refusal that left it untouched would show
        // up as 99 instead of 0.
        std::uint32_t frames = 99;
        std::string error;
        EXPECT_EQ(platform::FrameLimitFromEnvironment(&frames, &error), c.usable) << c.text;
        EXPECT_EQ(frames, c.frames) << c.text;
        EXPECT_EQ(error, c.usable ? ""
                                  : std::string("MORVEL_FRAMES: \"") + c.text +
                                        "\" is not a number of frames (0 to 4294967295)");
    }
    ::unsetenv("MORVEL_FRAMES");
    EXPECT_EQ(platform::FrameLimitFromEnvironment(), 0u);
}

}  // namespace

// A real SDL window (under SDL's off-screen video driver when no display is
// given) playing a MORVEL_INPUT script: the script is the player, its keys,
// mouse, joystick and focus reaching the game through the window's messages
// and the input reads as they do through the headless window's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/script/script_devices.h"
#include "platform/script/script_player.h"
#include "platform/window.h"

namespace {

namespace msg = platform::msg;

class SdlWindowScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::script::ResetDevices();
        // The sdl backend's reads, so that only the script can make them
        // come from the script devices.
        saved_ = platform::ActiveBackend();
        platform::SelectBackend(platform::Backend::Sdl);
        path_ = ::testing::TempDir() + "morvel_sdl_script.txt";
    }
    void TearDown() override {
        window.reset();
        platform::SelectBackend(saved_);
        platform::script::ResetDevices();
        ::unsetenv("MORVEL_INPUT");
        std::remove(path_.c_str());
    }

    void OpenWithScript(const std::string& script) {
        std::ofstream(path_) << script;
        ::setenv("MORVEL_INPUT", path_.c_str(), 1);
        window = platform::CreateWindow(platform::Backend::Sdl);
        ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    }

    // The frame's messages that are not the host's own news of the window
    // (its showing and painting, which the off-screen driver may send).
    std::vector<platform::WindowMessage> Poll() {
        std::vector<platform::WindowMessage> all, input;
        window->PollMessages(all);
        for (const auto& m : all)
            if (m.message != msg::kPaint && m.message != msg::kSize) input.push_back(m);
        return input;
    }

    static bool KeyDown(int code) {
        std::uint8_t keys[platform::kKeyCount] = {};
        platform::ReadKeyboard(keys);
        return (keys[code] & 0x80) != 0;
    }

    std::unique_ptr<platform::Window> window;
    platform::Backend saved_ = platform::Backend::Headless;
    std::string path_;
};

TEST_F(SdlWindowScriptTest, PlaysTheScriptAsItsInput) {
    OpenWithScript(
        "0 key 0x1C down\n"
        "1 mouse 100 50\n1 button left down\n"
        "2 key 0x1C up\n2 window deactivate\n"
        "3 window activate\n3 joystick 10 20 5\n");
    EXPECT_TRUE(platform::script::ScriptDrivesInput());
    ASSERT_EQ(platform::JoystickCount(), 1) << "a script that moves the joystick plugs one in";

    auto frame0 = Poll();
    ASSERT_EQ(frame0.size(), 1u);
    EXPECT_EQ(frame0[0].message, msg::kKeyDown);
    EXPECT_EQ(frame0[0].wParam, 0x1Cu);
    EXPECT_TRUE(KeyDown(0x1C));
    EXPECT_TRUE(window->HasFocus());

    auto frame1 = Poll();
    ASSERT_EQ(frame1.size(), 2u);
    EXPECT_EQ(frame1[0].message, msg::kMouseMove);
    EXPECT_EQ(frame1[0].lParam, platform::PackPoint(100, 50));
    EXPECT_EQ(frame1[1].message, msg::kLButtonDown);
    EXPECT_EQ(frame1[1].wParam, msg::kButtonLeft);
    int x = 0, y = 0;
    window->GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    auto frame2 = Poll();
    ASSERT_EQ(frame2.size(), 2u);
    EXPECT_EQ(frame2[0].message, msg::kKeyUp);
    EXPECT_EQ(frame2[1].message, msg::kActivateApp);
    EXPECT_EQ(frame2[1].wParam, 0u);
    EXPECT_FALSE(window->HasFocus());
    EXPECT_FALSE(KeyDown(0x1C));

    auto frame3 = Poll();
    ASSERT_EQ(frame3.size(), 1u);
    EXPECT_EQ(frame3[0].message, msg::kActivateApp);
    EXPECT_EQ(frame3[0].wParam, 1u);
    EXPECT_TRUE(window->HasFocus());
    platform::JoystickState state;
    ASSERT_TRUE(platform::ReadJoystick(0, &state));
    EXPECT_EQ(state.x, 10u);
    EXPECT_EQ(state.y, 20u);
    EXPECT_EQ(state.buttons, 5u);

    // The game's own moves of the cursor go to the script's mouse.
    window->WarpCursor(7, 9);
    window->GetCursorPosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);

    window->Close();
    EXPECT_FALSE(platform::script::ScriptDrivesInput()) << "the host's devices are back with the window closed";
}

TEST_F(SdlWindowScriptTest, WithoutAScriptTheHostIsThePlayer) {
    ::unsetenv("MORVEL_INPUT");
    window = platform::CreateWindow(platform::Backend::Sdl);
    ASSERT_TRUE(window->Open(platform::WindowSettings{}));
    // What the script devices hold reaches neither the messages nor the reads.
    platform::script::PressKey(0x1C, true);
    platform::script::MoveMouse(100, 50);
    EXPECT_FALSE(platform::script::ScriptDrivesInput());
    for (const auto& m : Poll()) {
        EXPECT_FALSE(m.message >= msg::kKeyFirst && m.message <= msg::kKeyLast) << m.message;
        EXPECT_FALSE(m.message >= msg::kMouseMove && m.message <= msg::kRButtonUp) << m.message;
    }
    EXPECT_FALSE(KeyDown(0x1C));
}

}  // namespace

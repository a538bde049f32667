// SDL is opened when the sdl backend is first used, not with the program:
// the headless backend runs without it, and the sdl backend's calls that
// only change what SDL started leave it closed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/sdl/input_sdl.h"
#include "platform/window.h"

namespace {

bool SdlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libSDL2") != std::string::npos) return true;
    }
    return false;
}

// Read as the test program starts, before any test ran.
const bool mappedAtStart = SdlMapped();

TEST(SdlLibrary, OpenedOnlyWhenTheSdlBackendStartsSomething) {
    EXPECT_FALSE(mappedAtStart) << "SDL is mapped with the program";
    if (SdlMapped()) GTEST_SKIP() << "an earlier test of this process opened SDL (CTest runs each test alone)";
    platform::SelectBackend(platform::Backend::Headless);
    {
        auto window = platform::CreateWindow();
        platform::WindowSettings settings;
        ASSERT_TRUE(window->Open(settings));
        auto display = platform::CreateDisplay();
        EXPECT_TRUE(display->SetMode(window.get(), platform::DisplayMode{}));
        auto audio = platform::AudioDevice::Open();
        EXPECT_TRUE(audio);
        std::uint8_t keys[platform::kKeyCount];
        platform::ReadKeyboard(keys);
    }
    EXPECT_FALSE(SdlMapped()) << "the headless backend opened SDL";

    // An sdl window not yet open: its cursor and text input are SDL's to
    // change only once SDL runs; the keyboard reads as nothing pressed.
    auto window = platform::CreateWindow(platform::Backend::Sdl);
    window->ShowCursor(false);
    window->SetTextInput(true);
    window->SetTextInput(false);
    std::uint8_t keys[platform::kKeyCount];
    bool focused = true;
    EXPECT_FALSE(platform::sdl::ReadKeyboardSdl(keys, &focused));
    EXPECT_FALSE(focused);
    EXPECT_FALSE(SdlMapped()) << "SDL opened for a call that has nothing to change";

    platform::sdl::JoystickCountSdl();
    EXPECT_TRUE(SdlMapped()) << "starting the joysticks did not open SDL";
}

}  // namespace

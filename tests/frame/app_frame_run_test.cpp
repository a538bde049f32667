// Whole runs of an application frame: the way automation drives the program
// (a frame limit and an input script), and one run in a real SDL window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app_thread.h"
#include "frame/app_manager.h"
#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "platform/script/script_devices.h"
#include "platform/window.h"

namespace {

// The game's loop in small: keys and mouse read once per frame.
class LoopFrame : public CAppFrame {
public:
    // Stops the thread while the LoopFrame part still exists: MainThread uses its members, and a
    // base destructor would come too late.
    ~LoopFrame() override { StopThread(); }
    int MainThread() override {
        CDefaultKey keys;
        CMouse mouse;
        windowSeen = GetHWnd() != nullptr && GetHWnd()->IsOpen();
        while (PumpMessage()) {
            keys.Input();
            mouse.Flush();
            std::string frame;
            if (keys.IsKeyPush(vkey::kSpace)) frame += "space ";
            if (keys.IsKeyPush(vkey::kEscape)) frame += "escape ";
            if (mouse.IsPushLButton()) {
                int x, y;
                mouse.GetXY(&x, &y);
                frame += "click@" + std::to_string(x) + "," + std::to_string(y) + " ";
            }
            frames.push_back(frame);
        }
        done = true;
        return 0;
    }
    // Filled by the frame's thread without a lock, so the tests read it after RunToTheEnd has
    // stopped that thread.
    std::vector<std::string> frames;
    bool windowSeen = false;
    // Polled from the test thread while the loop runs, hence atomic.
    std::atomic<bool> done{false};
};

// ASSERT_EQ leaves this helper only: after a failed start the calling test still goes on to its
// own checks.
void RunToTheEnd(LoopFrame& frame) {
    ASSERT_EQ(frame.StartAndWait(), 0);
    while (!frame.done && frame.IsStarted()) platform::SleepMs(1);
    frame.StopThread();
}

// Each script line begins with the pump it belongs to, counted from 0: the key down at 1 shows up
// in frames[1], the click at 3 in frames[3]. Escape is never released, yet frames[6] is empty,
// because IsKeyPush reports a press once. The close at 7 makes that pump return false, which
// leaves seven entries.
TEST(AppFrameRun, InputScriptDrivesAHeadlessRun) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::script::ResetDevices();
    const std::string path = ::testing::TempDir() + "morvel_run_script.txt";
    {
        std::ofstream script(path);
        script << "# the run\n"
                  "1 key 0x39 down\n"
                  "2 key 0x39 up\n"
                  "3 mouse 40 30\n"
                  "3 button left down\n"
                  "4 button left up\n"
                  "5 key 0x01 down\n"
                  "7 window close\n";
    }
    ::setenv("MORVEL_INPUT", path.c_str(), 1);
    LoopFrame frame;
    RunToTheEnd(frame);
    ::unsetenv("MORVEL_INPUT");
    std::remove(path.c_str());
    // Frame 0 is guarded by the new mouse; the close arrives at the eighth pump.
    const std::vector<std::string> expected = {"", "space ", "", "click@40,30 ", "", "escape ", ""};
    EXPECT_EQ(frame.frames, expected);
}

TEST(AppFrameRun, FrameLimitStopsARealWindowRun) {
    // With no display and no driver chosen, SDL's offscreen driver lets the window open on a
    // machine without a screen.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SelectBackend(platform::Backend::Sdl);
    ::setenv("MORVEL_FRAMES", "4", 1);
    // The variable is unset again before the thread starts, so the limit has to be read while the
    // frame is constructed.
    LoopFrame frame;
    ::unsetenv("MORVEL_FRAMES");
    RunToTheEnd(frame);
    // Set back before the checks, so that later tests in the process do not inherit the SDL
    // backend.
    platform::SelectBackend(platform::Backend::Headless);
    EXPECT_TRUE(frame.windowSeen);
    EXPECT_EQ(frame.frames.size(), 4u);
    EXPECT_EQ(frame.GetHWnd(), nullptr) << "the window went with its thread";
}

}  // namespace

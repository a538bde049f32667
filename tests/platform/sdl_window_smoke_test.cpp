// Opens a real SDL window (under SDL's off-screen video driver when no display
// is given) and closes it again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"

namespace {

TEST(SdlWindowSmoke, OpensScalesAndCloses) {
    // A driver or display already named in the environment wins. The fallback has to be set before
    // the window opens, because SDL picks its video driver when video starts.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = platform::CreateWindow(platform::Backend::Sdl);
    platform::WindowSettings settings;
    settings.caption = "Morvel ver1.03 テスト";
    ASSERT_TRUE(window->Open(settings));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_NE(window->NativeHandle(), nullptr);

    platform::Letterbox box = window->PictureArea();
    EXPECT_DOUBLE_EQ(box.scale, 1.0);
    EXPECT_EQ(box.width, 640);
    EXPECT_EQ(box.height, 480);

    std::vector<platform::WindowMessage> messages;
    window->PollMessages(messages);
    window->ShowCursor(false);
    window->ShowCursor(true);
    window->SetTextInput(true);
    window->SetTextInput(false);

    window->SetFullScreen(true);
    window->PollMessages(messages);
    box = window->PictureArea();
    // The full-screen size depends on the host, so only the 4:3 shape is checked, cross-multiplied
    // to stay in whole numbers: 1440 by 1080 gives 691200 on both sides.
    EXPECT_EQ(box.width * 480, box.height * 640) << "the picture keeps its shape";
    window->SetFullScreen(false);
    window->PollMessages(messages);
    box = window->PictureArea();
    // Leaving full screen must bring back the one-to-one picture, not keep the enlarged area.
    EXPECT_EQ(box.width, 640);

    window->Close();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->NativeHandle(), nullptr);
}

}  // namespace

// The talk test scene on the demo content that morvel-demo writes: the
// generated JPEG decodes and the generated text lays out.

#include <gtest/gtest.h>

#include <string>

#include "game/scenes/scene_table.h"
#include "game/scenes/talk_test_scene.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/scenes/scene_harness.h"

namespace {

void ExpectNear(std::uint32_t pixel, std::uint32_t rgb) {
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int(pixel >> shift & 0xFF), int(rgb >> shift & 0xFF), 3) << std::hex << pixel << " " << rgb;
}

TEST(TalkDemoContent, GeneratedPictureAndTextRunInTheScene) {
    if (!DemoContentBuilt()) GTEST_SKIP() << "the demo content is not built";
    ScratchFolder folder;
    std::string why;
    ASSERT_TRUE(CopyDemoContent(folder.host(), folder.host() + "/pack", &why)) << why;
    const std::string text = folder.Get("data/out.html");
    ASSERT_NE(text.find("<HR>\r\n"), std::string::npos) << "CR LF lines, messages ended by <HR>";

    RegisterGameScenes();
    RunOnAppThread([&](BodyFrame& frame) {
        SceneHarness game(frame);
        auto* scene = game.Start<CTalkTestScene>(36);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->HasPicture());
        EXPECT_EQ(scene->GetLastLayout(), 0);
        EXPECT_GT(scene->GetText()->glyphBoxes.size(), 20u);

        // Drawn onto the back buffer: the picture's keyed corner leaves what
        // was there, its sky and panel are copied, the text lies over the panel.
        game.target->SetFillColor(0x123456);
        game.target->Clear(nullptr);
        scene->OnDraw(&game.target);
        std::uint32_t pixel = 0;
        game.target->GetSurfaceInfo()->ReadPixel(4, 4, &pixel);
        EXPECT_EQ(pixel & 0xFFFFFF, 0x123456u);
        game.target->GetSurfaceInfo()->ReadPixel(12, 4, &pixel);
        ExpectNear(pixel, 0x3040A0);
        game.target->GetSurfaceInfo()->ReadPixel(120, 460, &pixel);
        ExpectNear(pixel, 0x181828);
        int lit = 0;
        for (int y = 376; y < 410; ++y)
            for (int x = 128; x < 400; ++x) {
                game.target->GetSurfaceInfo()->ReadPixel(x, y, &pixel);
                lit += (pixel & 0xFF) > 0x80;
            }
        EXPECT_GT(lit, 50) << "white text over the dark panel";
    });
}

}  // namespace

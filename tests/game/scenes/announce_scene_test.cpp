// The announcement: music 5, the opening picture, four pages with their
// help, the closing picture, 90 frames each; then flag 3 and the title.

#include <gtest/gtest.h>

#include "game/scenes/announce_scene.h"
#include "game/shell/sound_player.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

TEST(AnnounceScene, PicturesNinetyFramesEachThenFlagThreeAndTheTitle) {
    RunOnAppThread([](BodyFrame& frame) {
        StoryPartsRig rig(frame);
        auto* scene = rig.harness.Start<CAnnounceScene>(CAnnounceScene::kSceneNo);
        rig.MoveTo(5, 5);
        EXPECT_EQ(rig.music->GetCurrent(), 5);
        EXPECT_TRUE(rig.music->IsLoop());
        // (picture shown, help, from frame, to frame)
        struct Span {
            int picture;
            int help;
            int first;
            int last;
        };
        // Each row ends 90 frames after the one before, as in 91 to 180, and the six together
        // reach frame 540. The first row starts at 2 because the counter below begins at 1 and is
        // raised before the first check. A help of -1 means that the help page is not checked.
        const Span spans[] = {{124, -1, 2, 90},    {116, 31, 91, 180},  {118, 31, 181, 270},
                              {120, 31, 271, 360}, {122, 31, 361, 450}, {126, 32, 451, 540}};
        int frames = 1;
        for (const Span& span : spans) {
            while (frames < span.last) {
                rig.Frames(1);
                ++frames;
                // Looking at both edge frames of a row is enough to catch a switch that comes one
                // frame early or late.
                if (frames == span.first || frames == span.last) {
                    EXPECT_EQ(rig.Pixel(8, 8), SystemColour(span.picture)) << frames;
                    if (span.help >= 0) {
                        EXPECT_EQ(rig.help->GetPage(), span.help) << frames;
                    }
                }
            }
        }
        EXPECT_EQ(scene->GetPage(), 4) << "page 4 only at the switch to the closing picture";
        // The end is pinned to the frame: at 540 flag 3 is still clear, at 541 the scene has not
        // returned, and at 542 it has returned with the flag set.
        EXPECT_EQ(rig.Vars().GetFlag(3), 0);
        rig.Frames(1);
        EXPECT_FALSE(rig.Returned());
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned()) << "542 frames in all";
        EXPECT_EQ(rig.Vars().GetFlag(3), 1);
        EXPECT_EQ(rig.music->GetCurrent(), -1) << "music stopped";
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

}  // namespace

// The zoom into the film and out of it: the tables' values, the frame
// counts of each scene, the projector sound, the first and last pictures,
// and where the routing goes after each.

#include <gtest/gtest.h>

#include "game/scenes/film_enter_scene.h"
#include "game/scenes/film_escape_scene.h"
#include "game/scenes/film_tables.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Checks the tables at their ends and on both sides of the places where they change, then one rule
// over the whole level table.
TEST(FilmTables, EaseCurvesTruncatedExactly) {
    const FilmTables& t = GetFilmTables();
    struct Pair {
        int i, view, trail;
    };
    for (Pair p : {Pair{0, 128, 127}, Pair{89, 96, 158}, Pair{90, 96, 159}, Pair{178, 2, 252}, Pair{180, 0, 255}}) {
        EXPECT_EQ(t.levels[std::size_t(p.i)].view, p.view) << p.i;
        EXPECT_EQ(t.levels[std::size_t(p.i)].trail, p.trail) << p.i;
    }
    for (int i = 0; i <= 180; ++i) {
        // The two levels share 255 but are truncated separately, so their fractions can cost one:
        // entry 90 gives 96 + 159 = 255, entry 89 gives 96 + 158 = 254.
        const int sum = t.levels[std::size_t(i)].view + t.levels[std::size_t(i)].trail;
        EXPECT_TRUE(sum == 254 || sum == 255) << i;
    }
    EXPECT_TRUE(SameRect(t.rects[0], Rect{0, 0, 640, 480}));
    EXPECT_TRUE(SameRect(t.rects[59], Rect{0, 0, 640, 480}));
    // The view is still whole at entry 59 and begins to shrink at 60. Truncation lets the right
    // and bottom edges move first at 61, and the last rectangle is 96 by 72, still 4 to 3.
    EXPECT_TRUE(SameRect(t.rects[60], Rect{1, 1, 639, 479}));
    EXPECT_TRUE(SameRect(t.rects[61], Rect{1, 1, 638, 478}));
    EXPECT_TRUE(SameRect(t.rects[180], Rect{272, 120, 368, 192}));
    EXPECT_EQ(t.white[0], 0);
    EXPECT_EQ(t.white[119], 249);
    EXPECT_EQ(t.white[120], 255);
    EXPECT_EQ(t.frames[0], 0);
    EXPECT_EQ(t.frames[179], 40);
    // The last film frame number, 41, is reached at the final entry alone; 179 still gives 40.
    EXPECT_EQ(t.frames[180], 41);
}

TEST(FilmEnterScene, DissolveZoomAndWhiteInTwoHundredFortyFrames) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = rig.harness.Start<CFilmEnterScene>(CFilmEnterScene::kSceneNo);
        rig.MoveTo(5, 5);
        EXPECT_EQ(scene->GetState(), 1);
        EXPECT_EQ(scene->GetFrame(), 0);
        EXPECT_EQ(rig.Pixel(5, 5), SystemColour(46)) << "the hall, the screen at level 0";
        // MoveTo has already run the first frame, so the count starts at 1.
        int frames = 1;
        int soundFrame = -1;
        // The limit of 400 ends the loop when a scene never returns, and the count of 240 below
        // then fails.
        while (!rig.Returned() && frames < 400) {
            rig.ForgetSounds();
            rig.Frames(1);
            ++frames;
            if (!rig.Returned() && rig.Armed(43)) {
                EXPECT_EQ(soundFrame, -1) << "the projector sounds once";
                soundFrame = frames;
                // The scene's count rises by two a frame and restarts at 1 in frame 129, so frame
                // 186 has 1 + 2 * 57 = 115.
                EXPECT_EQ(scene->GetFrame(), 115);
            }
            if (frames == 128) {
                // The dissolve counts from 0 in frame 1, so frame 128 has 2 * 127 = 254, its last
                // step before the zoom.
                EXPECT_EQ(scene->GetFrame(), 254);
            }
            if (frames == 129) {
                EXPECT_EQ(scene->GetFrame(), 1) << "the first zoom frame restarts the count";
            }
            if (frames == 239) {
                EXPECT_EQ(scene->GetState(), 3);
                EXPECT_EQ(rig.Pixel(5, 5), 0xFFFFFFu) << "full white";
                EXPECT_EQ(rig.Pixel(320, 240), 0xFFFFFFu);
            }
        }
        EXPECT_EQ(frames, 240);
        // Also fails if the sound never came, since soundFrame would still be -1.
        EXPECT_EQ(soundFrame, 186);
        // No answer: the routing sees the film enter as the sender.
        EXPECT_EQ(rig.harness.Routed(), 27);
    });
}

TEST(FilmEscapeScene, CloseViewUnderTheFlashWidensAndDissolvesIntoTheHall) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = rig.harness.Start<CFilmEscapeScene>(CFilmEscapeScene::kSceneNo);
        rig.MoveTo(5, 5);
        EXPECT_EQ(scene->GetState(), 1) << "the white of the start is never drawn";
        EXPECT_EQ(scene->GetFrame(), 1);
        // The close view of the screen picture's film frame (empty in this
        // small picture) under grey 249.
        EXPECT_EQ(rig.Pixel(320, 240), 0xF9F9F9u);
        int frames = 1;
        while (!rig.Returned() && frames < 400) {
            rig.Frames(1);
            ++frames;
            if (frames == 110) {
                // The count was 1 in the first frame and rises by two: 1 + 2 * 109 = 219. The next
                // frame already belongs to the dissolve.
                EXPECT_EQ(scene->GetFrame(), 219);
            }
            if (frames == 111) {
                EXPECT_EQ(scene->GetState(), 2);
            }
            if (frames == 239) {
                EXPECT_EQ(scene->GetState(), 3);
                EXPECT_EQ(rig.Pixel(5, 5), SystemColour(46)) << "the hall";
            }
        }
        EXPECT_EQ(frames, 240);
        // Unlike the way in, the way out leaves an answer, and its second value is where the
        // routing goes.
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{34, 33}));
        EXPECT_EQ(rig.harness.Routed(), 33);
    });
}

}  // namespace

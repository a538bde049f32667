/*
 * Checks the picture animation of CGameSubTask: SetFrames picks a run of pictures from a list,
 * Start turns it on at the run's first picture or off, Update counts the wait and Draw blits the
 * current picture. The fixture draws to a recording surface and looks up which list entry the blit
 * came from, so the tests compare plain list indices. Frames must be set before the start, which
 * otherwise leaves the indicator stopped.
 */
#include "game/engine/next_page_indicator.h"

#include <gtest/gtest.h>

#include "game/shell/plane_loader.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

class NextPageIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures = MakeSmart<CPlaneLoaderEx>();
        ASSERT_EQ(pictures->Set(WritePictureList(folder, {2, 3, 4, 5, 6})), 0);
        target = RecordingPlane(recorder);
    }

    // The list entry the last draw used, or -1 when nothing was drawn.
    int DrawnFrame() {
        // Emptying the log first makes the answer speak for this draw alone. The checks below are
        // EXPECT because gtest's ASSERT forms need a function returning void.
        recorder->calls.clear();
        indicator.Draw(target.get());
        if (recorder->calls.empty()) return -1;
        EXPECT_EQ(recorder->calls.size(), 1u);
        const RecordingSurface::Call& call = recorder->calls.back();
        EXPECT_EQ(call.kind, 'b');
        EXPECT_EQ(call.op, 1u);  // the pictures carry no alpha: colour-key copy
        EXPECT_EQ(call.rect.left, indicator.x);
        EXPECT_EQ(call.rect.top, indicator.y);
        for (int i = 0; i < pictures->GetCount(); ++i) {
            if (pictures->GetPlane(i)->GetSurfaceInfo() == call.source) return i;
        }
        return -2;
    }

    BoundScreen bound;
    TempFolder folder;
    smart_ptr<CPlaneLoaderEx> pictures;
    RecordingSurface* recorder = nullptr;
    CPlane target{smart_ptr<CSurface>{}};
    CGameSubTask indicator;
};

TEST_F(NextPageIndicatorTest, EachOfFourPicturesShowsForFifteenUpdatesThenTheyLoop) {
    indicator.SetFrames(pictures, 0, 4);
    indicator.x = 600;
    indicator.y = 440;
    EXPECT_EQ(indicator.delayFrames, 15);
    indicator.Start(true);
    ASSERT_TRUE(indicator.IsActive());
    // Drawing comes before updating, so pass n shows the state after n updates: 14 still gives
    // picture 0, 15 gives 1, 60 is back at 0.
    for (int update = 0; update <= 75; ++update) {
        ASSERT_EQ(DrawnFrame(), (update / 15) % 4) << "after " << update << " updates";
        indicator.Update();
    }
}

TEST_F(NextPageIndicatorTest, TheRangeCanStartInsideTheListAndStartRewinds) {
    indicator.SetFrames(pictures, 2, 3);
    indicator.delayFrames = 2;
    indicator.Start(true);
    const int expected[] = {2, 2, 3, 3, 4, 4, 2, 2, 3};
    for (int e : expected) {
        EXPECT_EQ(DrawnFrame(), e);
        indicator.Update();
    }
    // The ninth update above left picture 3 one step into its wait of 2. Were that count kept, the
    // single update below would already move on to picture 3.
    indicator.Start(true);
    EXPECT_EQ(DrawnFrame(), 2);
    indicator.Update();
    EXPECT_EQ(DrawnFrame(), 2);  // the wait starts over too
}

TEST_F(NextPageIndicatorTest, AWaitOfZeroMovesOnEveryUpdate) {
    indicator.SetFrames(pictures, 0, 2);
    indicator.delayFrames = 0;
    indicator.Start(true);
    const int expected[] = {0, 1, 0, 1};
    for (int e : expected) {
        EXPECT_EQ(DrawnFrame(), e);
        indicator.Update();
    }
}

TEST_F(NextPageIndicatorTest, StoppedItNeitherStepsNorDraws) {
    indicator.SetFrames(pictures, 0, 4);
    indicator.delayFrames = 1;
    indicator.Start(true);
    indicator.Update();
    ASSERT_EQ(indicator.GetFrame(), 1);
    indicator.Start(false);
    EXPECT_FALSE(indicator.IsActive());
    indicator.Update();
    EXPECT_EQ(indicator.GetFrame(), 1);
    EXPECT_EQ(DrawnFrame(), -1);
}

TEST_F(NextPageIndicatorTest, ItStaysStoppedWithoutPicturesOrFrames) {
    CGameSubTask fresh;
    EXPECT_FALSE(fresh.IsActive());
    fresh.Start(true);  // no list
    EXPECT_FALSE(fresh.IsActive());

    // An empty picture definition gives no frames; drawing one would read a
    // picture the list does not have.
    for (int count : {0, -3}) {
        indicator.SetFrames(pictures, 0, count);
        indicator.Start(true);
        EXPECT_FALSE(indicator.IsActive()) << count;
        indicator.Update();
        EXPECT_EQ(DrawnFrame(), -1) << count;
    }
}

TEST_F(NextPageIndicatorTest, FramesPastTheListAreNotDrawn) {
    indicator.SetFrames(pictures, 3, 4);  // frames 3 .. 6 of a list of 5
    indicator.delayFrames = 1;
    indicator.Start(true);
    // The run is 3, 4, 5, 6 but the list ends at 4: the two missing frames draw nothing yet still
    // take their turn before the loop.
    const int expected[] = {3, 4, -1, -1, 3};
    for (int e : expected) {
        EXPECT_EQ(DrawnFrame(), e);
        indicator.Update();
    }
    // A list loaded again with fewer pictures.
    ASSERT_EQ(pictures->Set(WritePictureList(folder, {2}, "short.txt")), 0);
    // The wait of 1 set above has to outlive SetFrames: one update then reaches frame 1, which the
    // one-picture list lacks. With a wait of 15, picture 0 would still be drawn.
    indicator.SetFrames(pictures, 0, 4);
    indicator.Start(true);
    indicator.Update();
    EXPECT_EQ(DrawnFrame(), -1);
    indicator.Draw(nullptr);  // no target: nothing
}

}  // namespace

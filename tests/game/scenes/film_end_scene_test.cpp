// The film end driven frame by frame: the scenario out of the cinema with
// the row set for reading (the speed button's picture from flag 1, held to
// the four speeds), the cinema's number as the running scene, and after the
// story stops the 29-frame fade of the last picture to black and the answer
// the staff roll's save screen gives.

#include <gtest/gtest.h>

#include "game/scenes/film_end_scene.h"
#include "game/scenes/speed_button.h"
#include "game/shell/game_vars.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_engine_rig.h"

namespace {

using Rig = StoryEngineRig;
using Answer = std::vector<std::int32_t>;

CFilmEndScene* Start(Rig& rig) {
    rig.engine->GetModeControl()->DropAll();
    rig.folder.Put("scenario/out_cinema.html", "<html><body>out<HR>of the cinema<HR></body></html>");
    return rig.harness.Start<CFilmEndScene>(CFilmEndScene::kSceneNo);
}

TEST(SpeedButton, FlagOneOutsideTheFourSpeedsTakesTheFirstPicture) {
    const std::pair<int, int> cases[] = {{0, 44}, {1, 48}, {2, 52}, {3, 40}, {4, 44}, {-1, 44}, {1 << 30, 44}};
    for (auto [speed, picture] : cases) EXPECT_EQ(SpeedButtonPicture(nullptr, speed), picture) << speed;
}

TEST(FilmEndScene, StartsTheWayOutOfTheCinemaWithTheReadingRow) {
    for (auto [flag1, picture] : {std::pair{2, 52}, std::pair{3, 40}, std::pair{9, 44}, std::pair{-5, 44}}) {
        RunOnAppThread([flag1, picture](BodyFrame& frame) {
            Rig rig(frame);
            rig.row->SetStateAll(ButtonState::kMomentary);
            rig.engine->SetHistorySwitch(true);
            rig.Vars().SetFlag(1, flag1);
            auto* scene = Start(rig);
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(rig.engine->GetScenarioFileName(), "scenario/out_cinema.html");
            EXPECT_FALSE(Probe(*rig.engine).historySwitch);
            EXPECT_EQ(rig.Vars().GetFlag(126), 23) << "the cinema's number";
            const int bases[6] = {picture, 56, 60, 64, 68, 76};
            for (int i = 0; i < CButtonGroup::kCount; ++i) {
                EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << flag1 << " " << i;
                EXPECT_EQ(rig.row->GetStateAt(i), ButtonState::kDisabled) << i;
            }
            rig.Frames(3);
            EXPECT_FALSE(scene->IsFading());
            EXPECT_FALSE(rig.Returned());
        });
    }
}

TEST(FilmEndScene, FadesTheLastPictureToBlackThenAnswersAsTheStaffRollSave) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = Start(rig);
        rig.Frames(2);
        // What the story showed last.
        rig.harness.target->SetFillColor(0x80A0C0);
        rig.harness.target->Clear(nullptr);
        Probe(*rig.engine).stopped = true;
        rig.Frames(1);
        ASSERT_TRUE(scene->IsFading());
        EXPECT_EQ(rig.Pixel(320, 240), 0x80A0C0u) << "the fade starts at full brightness";
        rig.Frames(14);
        const std::uint32_t half = rig.Pixel(320, 240);
        EXPECT_LT(half & 0xFF, 0xC0u);
        EXPECT_GT(half & 0xFF, 0x10u);
        rig.Frames(14);
        EXPECT_EQ(scene->GetFade(), 252);
        EXPECT_FALSE(rig.Returned());
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned()) << "29 frames after the story stopped";
        EXPECT_EQ(rig.Answer(), (Answer{31, 5}));
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

}  // namespace

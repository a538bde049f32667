// The start menu driven frame by frame with the pointer over the part
// group's row: where each working button leads, what the first start of the
// game resets, the copy the load button leaves, and the help line.

#include <gtest/gtest.h>

#include "game/scenes/game_start_scene.h"
#include "game/shell/game_system.h"
#include "game/shell/game_vars.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

// Moving the pointer to an empty corner runs the first frame, so the menu is drawn and no button
// is hovered when a test begins.
CGameStartScene* Start(Rig& rig) {
    auto* scene = rig.harness.Start<CGameStartScene>(CGameStartScene::kSceneNo);
    rig.MoveTo(5, 5);
    return scene;
}

TEST(GameStartScene, RowPicturesStatesAndScreenTitle) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        Start(rig);
        const int bases[6] = {268, 272, 276, 12, 8, 4};
        // Start, load and back work; the three buttons between them carry pictures but stay
        // disabled.
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kMomentary,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]) << i;
            EXPECT_EQ(rig.row->GetStateAt(i), states[i]) << i;
        }
        EXPECT_TRUE(rig.row->IsVisible());
        EXPECT_TRUE(rig.title->IsVisible());
        EXPECT_TRUE(rig.help->IsVisible());
        EXPECT_EQ(rig.Pixel(1, 1), SystemColour(46)) << "system background 46";
        EXPECT_EQ(rig.Pixel(kRowX + 30, kRowY + 10), kButtonColour) << "the row is drawn over it";
    });
}

// One start of the game: the value of flag 129 before the menu opens, the answer and scene the
// start button should give, and whether the variables are reset on the way.
struct StartCase {
    int startedBefore;
    std::vector<std::int32_t> answer;
    int routed;
    bool varsReset;
};

TEST(GameStartScene, StartLeadsToTheCinemaOnlyTheFirstTime) {
    for (const StartCase& c : {StartCase{0, {6, 23}, 23, true}, StartCase{1, {6, 10}, 10, false}}) {
        RunOnAppThread([&c](BodyFrame& frame) {
            Rig rig(frame);
            // Has to be set before Start(), because opening the menu writes 1 into the same flag.
            rig.Vars().SetFlag(129, c.startedBefore);
            rig.Vars().SetVar(5, 7);
            Start(rig);
            // The flag is 1 in both cases by now, so the scene must have kept the earlier value to
            // tell a first start from a later one.
            EXPECT_EQ(rig.Vars().GetFlag(129), 1) << "opening the menu marks it";
            rig.ForgetSounds();
            rig.ClickAt(Rig::RowX(), Rig::RowY(0));
            EXPECT_EQ(rig.Answer(), c.answer);
            EXPECT_TRUE(rig.Armed(4));
            // The 7 put in above is the marker: a first start wipes it to 0, a later one leaves it
            // for the next scene.
            EXPECT_EQ(rig.Vars().GetVar(5), c.varsReset ? 0 : 7);
            EXPECT_TRUE(rig.Returned());
            EXPECT_EQ(rig.harness.Routed(), c.routed);
        });
    }
}

TEST(GameStartScene, LoadLeavesTheMenuPictureForTheLoadScreen) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        Start(rig);
        rig.ClickAt(Rig::RowX(), Rig::RowY(1));
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{6, 11}));
        EXPECT_EQ(rig.harness.Routed(), 11);
        // The load screen finds the picture in slot 1 of the game system, so the copy has to be
        // there by the time the scene answers.
        smart_ptr<CSurface> copy = rig.harness.GameMain().GetGameSystem()->GetAt(1);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), rig.harness.target.get()) << "a copy, not the back buffer";
        std::uint32_t pixel = 0;
        copy->GetSurfaceInfo()->ReadPixel(1, 1, &pixel);
        // The mask drops the top byte, which is no part of the colour. The background colour
        // proves that the surface was really filled and not just created.
        EXPECT_EQ(pixel & 0xFFFFFF, SystemColour(46));
    });
}

TEST(GameStartScene, BackGoesToTheTitle) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        Start(rig);
        rig.ClickAt(Rig::RowX(), Rig::RowY(5));
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{6, 5}));
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

TEST(GameStartScene, UnusedButtonsNeitherAnswerNorSoundNorHelp) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = Start(rig);
        rig.ForgetSounds();
        for (int i : {2, 3, 4}) {
            rig.ClickAt(Rig::RowX(), Rig::RowY(i));
            // Two more frames give a late answer time to show itself.
            rig.Frames(2);
            EXPECT_FALSE(rig.Returned()) << i;
            // A disabled button does not count as a hover, nor as leaving one: the help keeps its
            // opening 91 and does not fall to 0.
            EXPECT_EQ(scene->GetHelp(), 91) << i;
        }
        EXPECT_TRUE(rig.ArmedList().empty());
    });
}

TEST(GameStartScene, FirstHelpUntilAHoverThenZeroOffTheButtons) {
    RunOnAppThread([](BodyFrame& frame) {
        Rig rig(frame);
        auto* scene = Start(rig);
        // The opening help lasts until a working button is hovered. From then on an empty place
        // gives 0, and 91 does not come back.
        EXPECT_EQ(scene->GetHelp(), 91);
        EXPECT_EQ(rig.help->GetPage(), 91);
        rig.MoveTo(Rig::RowX(), Rig::RowY(1));
        EXPECT_EQ(scene->GetHelp(), 86);
        EXPECT_EQ(rig.help->GetPage(), 86);
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{3});
        // Goes straight from one button to another, so the help must change without passing
        // through an empty place.
        rig.MoveTo(Rig::RowX(), Rig::RowY(5));
        EXPECT_EQ(scene->GetHelp(), 90);
        rig.MoveTo(5, 5);
        EXPECT_EQ(scene->GetHelp(), 0);
        EXPECT_EQ(rig.help->GetPage(), 0);
    });
}

}  // namespace

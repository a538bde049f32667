// The heroine select: four short waiting frames, the heroine picture and
// help under the pointer, the choice that opens the event select with the
// heroine's index, the back button, and the cancel that only sounds.

#include <gtest/gtest.h>

#include "game/scenes/heroine_select_scene.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

using Rig = StoryPartsRig;

// Fills the story parts' folder with flat-coloured pictures before the scene starts, so a single
// pixel tells which picture is on screen. The tests then start the scene, move the scripted
// pointer, step frames and read back the state, index, button row, help page and armed sounds.
// Choosing begins in state 2, reached on the fourth frame, so tests that use the buttons first
// move to (5, 5), which runs one frame, and then run three more.
class HeroineRig : public StoryPartsRig {
public:
    explicit HeroineRig(BodyFrame& frame) : StoryPartsRig(frame) {
        for (int h = 0; h < 4; ++h) {
            const Bytes bmp = MakeBmp(64, 64, std::vector<std::uint32_t>(64 * 64, HeroineColour(h)));
            // The pictures are read by name whatever their format.
            folder.Put(CHeroineSelectScene::HeroinePicture(h).substr(2), std::string(bmp.begin(), bmp.end()));
        }
        const Bytes bg = MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, 0x303030));
        folder.Put("res/bg/b_06m.bmp", std::string(bg.begin(), bg.end()));
    }
    // Only the green byte changes with h: 0 gives 0xA00040 and 2 gives 0xA04040. No result equals
    // the background's 0x303030, so a missing heroine can't pass for a drawn one.
    static std::uint32_t HeroineColour(int h) { return 0xA00000u + 0x2000u * std::uint32_t(h) + 0x40u; }
    CHeroineSelectScene* Start() { return harness.Start<CHeroineSelectScene>(CHeroineSelectScene::kSceneNo); }
};

TEST(HeroineSelectScene, RowAndFourFramesToChoosing) {
    RunOnAppThread([](BodyFrame& frame) {
        HeroineRig rig(frame);
        auto* scene = rig.Start();
        const int bases[6] = {128, 132, 136, 140, 144, 0};
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            EXPECT_EQ(rig.row->GetParamAt(i), bases[i]);
            EXPECT_EQ(rig.row->GetStateAt(i), i < 5 ? ButtonState::kMomentary : ButtonState::kDisabled);
        }
        EXPECT_TRUE(rig.help->IsVisible());
        std::vector<int> states;
        // Each MoveTo runs one frame and the state is read after it: one frame in state 0, two in
        // 1, and 2 from the fourth on.
        for (int f = 0; f < 5; ++f) {
            rig.MoveTo(5, 5);
            states.push_back(scene->GetState());
        }
        EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 2, 2}));
        EXPECT_EQ(rig.Pixel(20, 20), 0x303030u) << "the background";
    });
}

TEST(HeroineSelectScene, PointerShowsHeroineAndHelpOnlyWhileOverHerButton) {
    RunOnAppThread([](BodyFrame& frame) {
        HeroineRig rig(frame);
        auto* scene = rig.Start();
        rig.MoveTo(5, 5);
        rig.Frames(3);
        // Drops whatever entry armed, so the list compared below holds the hover's sound alone.
        rig.ForgetSounds();
        rig.MoveTo(Rig::RowX(), Rig::RowY(2));
        EXPECT_EQ(scene->GetIndex(), 2);
        EXPECT_EQ(rig.help->GetPage(), 3);
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{3});
        EXPECT_EQ(rig.Pixel(130, 20), HeroineRig::HeroineColour(2));
        rig.MoveTo(5, 5);
        EXPECT_EQ(scene->GetIndex(), -1);
        EXPECT_EQ(rig.help->GetPage(), 3) << "the help keeps its last value";
        EXPECT_EQ(rig.Pixel(130, 20), 0x303030u) << "no heroine";
        rig.MoveTo(Rig::RowX(), Rig::RowY(5));
        EXPECT_EQ(scene->GetIndex(), -1) << "the unused button";
    });
}

TEST(HeroineSelectScene, ChoiceAnswersAfterTwoFrames) {
    struct Case {
        int button;
        std::vector<std::int32_t> answer;
        int routed;
    };
    // A heroine's button answers with 12 and her index, so button 3 gives {9, 12, 3}. Button 4 is
    // the way back: its answer carries no index and routes to 5.
    for (const Case& c : {Case{0, {9, 12, 0}, 12}, Case{3, {9, 12, 3}, 12}, Case{4, {9, 5}, 5}}) {
        RunOnAppThread([&c](BodyFrame& frame) {
            HeroineRig rig(frame);
            auto* scene = rig.Start();
            rig.MoveTo(5, 5);
            rig.Frames(3);
            rig.MoveTo(Rig::RowX(), Rig::RowY(c.button));
            // The hover arms a sound too; clearing it leaves only what the click arms.
            rig.ForgetSounds();
            platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
            rig.Frames(1);
            platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
            // The press frame already enters state 3, the next frame stays there, the third
            // reaches 4 and the fourth returns.
            EXPECT_EQ(scene->GetState(), 3);
            EXPECT_TRUE(rig.Armed(4));
            rig.Frames(1);
            EXPECT_EQ(scene->GetState(), 3);
            rig.Frames(1);
            EXPECT_EQ(scene->GetState(), 4);
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), c.answer);
            EXPECT_EQ(rig.harness.Routed(), c.routed);
        });
    }
}

TEST(HeroineSelectScene, CancelOnlySounds) {
    RunOnAppThread([](BodyFrame& frame) {
        HeroineRig rig(frame);
        auto* scene = rig.Start();
        rig.MoveTo(5, 5);
        rig.Frames(3);
        rig.ForgetSounds();
        platform::script::PressKey(0x01, true);
        rig.Frames(1);
        platform::script::PressKey(0x01, false);
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        rig.Frames(1);
        EXPECT_EQ(rig.ArmedList(), std::vector<int>{15});
        platform::script::PressMouseButton(platform::script::MouseButton::Right, false);
        // A choice returns by its fourth frame, so ten frames would reveal a cancel that had
        // started to leave.
        rig.Frames(10);
        EXPECT_EQ(scene->GetState(), 2);
        EXPECT_FALSE(rig.Returned());
    });
}

}  // namespace

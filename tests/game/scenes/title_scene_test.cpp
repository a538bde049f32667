// The title: the rows that work by what the player has seen, the fade in,
// the choice with its fade-out (or none for settings and quit), the answer
// and where it leads, the snapshot the first menu frame leaves.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/menus/save_manager.h"
#include "game/scenes/title_scene.h"
#include "game/shell/game_system.h"
#include "game/shell/sound_player.h"
#include "tests/game/scenes/story_parts_rig.h"

namespace {

constexpr std::uint32_t kTitleBackground = 0xC08040;

class TitleRig : public StoryPartsRig {
public:
    explicit TitleRig(BodyFrame& frame) : StoryPartsRig(frame) {
        const Bytes bg = MakeBmp(640, 480, std::vector<std::uint32_t>(640 * 480, kTitleBackground));
        folder.Put("res/bg/b_06m.bmp", std::string(bg.begin(), bg.end()));
    }
    CTitleScene* Start() {
        platform::script::MoveMouse(5, 5);
        return scene = harness.Start<CTitleScene>(CTitleScene::kSceneNo);
    }
    std::vector<ButtonState> States() const {
        std::vector<ButtonState> out;
        for (int i = 0; i < kTitleMenuRows; ++i) out.push_back(scene->GetButton(i).GetState());
        return out;
    }
    // Frames until the menu takes input.
    void ToMenu() {
        while (scene->GetState() != 2) Frames(1);
    }
    void Press(int row) {
        platform::script::MoveMouse(TitleMenuTable[row].x + 32, TitleMenuTable[row].y + 12);
        Frames(1);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frames(1);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
    }
    CTitleScene* scene = nullptr;
};

// Rows 3 and 4 carry the mark once any ending was seen, each only while it
// is enabled: after an ending that is no heroine's the memories row stays
// disabled and unmarked, while the extras row, opened by the default music
// mark, is marked.
TEST(TitleScene, RowsFollowWhatWasSeen) {
    struct Case {
        const char* what;
        std::vector<int> flags;
        std::vector<ButtonState> states;
        std::vector<int> marked;  // the rows carrying the mark
    };
    constexpr ButtonState on = ButtonState::kMomentary, off = ButtonState::kDisabled;
    const Case cases[] = {
        {"nothing seen", {}, {on, off, on, off, off, on}, {}},
        {"the default music mark", {1000}, {on, off, on, off, on, on}, {}},
        {"a CG", {1250}, {on, off, on, off, on, on}, {}},
        {"a recollection", {1640}, {on, off, on, off, on, on}, {}},
        {"heroine 2's ending", {1505}, {on, off, on, on, on, on}, {3, 4}},
        {"an ending that is no heroine's", {1501}, {on, off, on, off, off, on}, {}},
        {"the river's ending, with the default music mark", {1000, 1502}, {on, off, on, off, on, on}, {4}},
        {"the last ending", {1514}, {on, off, on, off, off, on}, {}},
    };
    for (const Case& c : cases) {
        RunOnAppThread([&c](BodyFrame& frame) {
            TitleRig rig(frame);
            for (int flag : c.flags) rig.Vars().SetFlag(flag, 1);
            CTitleScene* scene = rig.Start();
            EXPECT_EQ(rig.States(), c.states) << c.what;
            rig.ToMenu();
            for (int i = 0; i < kTitleMenuRows; ++i) {
                const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
                const CButtonList& row = scene->GetButton(i);
                EXPECT_EQ(row.IsFlag(), marked) << c.what << ", row " << i;
                // The look follows the mark: the alternate pair of a row that
                // takes clicks, the third picture of a disabled one.
                CGUIButton& gui = row.GetButton().GetGui();
                if (row.GetState() != ButtonState::kDisabled)
                    EXPECT_EQ((gui.GetFlags() & 0x02) != 0 && gui.IsAlternate(), marked) << c.what << ", row " << i;
                else
                    EXPECT_EQ(gui.GetPictureOffset(), marked ? 2 : 0) << c.what << ", row " << i;
            }
        });
    }
}

TEST(TitleScene, ContinueWorksOnlyOnAResumeSlotThatLoads) {
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        rig.folder.Put("save/save-1.sav", "not a save");
        rig.Start();
        EXPECT_EQ(rig.States()[1], ButtonState::kDisabled) << "a damaged slot is no game to continue";
    });
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        ASSERT_TRUE(GetSaveManager()->WriteSlot(-1, MakeSmart<SaveSlotRecord>()));
        auto* scene = rig.Start();
        if (rig.States()[1] == ButtonState::kDisabled) GTEST_SKIP() << "an empty record reads as no game";
        // The slot reads as a game, but there is no story to restore it into:
        // the title stays, the row disabled.
        rig.ToMenu();
        rig.Press(1);
        rig.Frames(61);
        ASSERT_EQ(scene->GetState(), 4);
        scene->OnMove(&rig.harness.target);
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{5, 5}));
        EXPECT_EQ(scene->GetButton(1).GetState(), ButtonState::kDisabled);
        EXPECT_EQ(rig.harness.Routed(), 5);
    });
}

TEST(TitleScene, EntryMarksTheSceneStopsTheMusicAndPreloads) {
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        rig.music->Play(3);
        rig.Vars().SetFlag(2, 9);
        rig.Start();
        EXPECT_EQ(rig.music->GetCurrent(), -1);
        EXPECT_EQ(rig.Vars().GetFlag(126), 5);
        EXPECT_EQ(rig.Vars().GetFlag(2), 0);
    });
}

TEST(TitleScene, FadeInThenTheMenuAndItsSnapshot) {
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        auto* scene = rig.Start();
        rig.Frames(1);
        EXPECT_EQ(scene->GetState(), 1);
        EXPECT_EQ(scene->GetLevel(), 0);
        rig.Frames(60);
        EXPECT_EQ(scene->GetState(), 1);
        EXPECT_EQ(scene->GetLevel(), 255);
        EXPECT_FALSE(rig.harness.GameMain().GetGameSystem()->GetAt(1)) << "no snapshot during the fade";
        rig.Frames(1);
        EXPECT_EQ(scene->GetState(), 2) << "the menu from frame 62";
        // The background dimmed to half, with the buttons over it.
        const std::uint32_t dimmed = rig.Pixel(20, 20);
        EXPECT_LT(dimmed >> 16 & 0xFF, 0xC0u);
        EXPECT_GT(dimmed >> 16 & 0xFF, 0x40u);
        EXPECT_EQ(rig.Pixel(70, 360), kButtonColour);
        smart_ptr<CSurface> snapshot = rig.harness.GameMain().GetGameSystem()->GetAt(1);
        ASSERT_TRUE(snapshot);
        std::uint32_t pixel = 0;
        snapshot->GetSurfaceInfo()->ReadPixel(70, 360, &pixel);
        EXPECT_EQ(pixel & 0xFFFFFF, kButtonColour);
    });
}

TEST(TitleScene, StartFadesOutThenAnswers) {
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        auto* scene = rig.Start();
        rig.ToMenu();
        rig.ForgetSounds();
        rig.Press(0);
        EXPECT_EQ(scene->GetState(), 3);
        EXPECT_TRUE(rig.Armed(2));
        // Buttons drawn in the first 30 frames of the fade-out only.
        rig.Frames(28);
        EXPECT_EQ(rig.Pixel(70, 360), kButtonColour);
        rig.Frames(2);
        EXPECT_NE(rig.Pixel(70, 360), kButtonColour);
        rig.Frames(30);
        EXPECT_EQ(scene->GetState(), 3);
        rig.Frames(1);
        EXPECT_EQ(scene->GetState(), 4);
        rig.Frames(1);
        EXPECT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{5, 6}));
        EXPECT_EQ(rig.harness.Routed(), 6);
    });
}

TEST(TitleScene, SettingsAndQuitAnswerInTheNextFrame) {
    for (int row : {2, 5}) {
        RunOnAppThread([row](BodyFrame& frame) {
            TitleRig rig(frame);
            auto* scene = rig.Start();
            rig.ToMenu();
            rig.Press(row);
            EXPECT_EQ(scene->GetState(), 4);
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (std::vector<std::int32_t>{5, scene::Number(TitleMenuTable[row].target)}));
            EXPECT_EQ(rig.harness.Routed(), scene::Number(TitleMenuTable[row].target));
        });
    }
}

TEST(TitleScene, DisabledRowsAndClicksDuringTheFadeDoNothing) {
    RunOnAppThread([](BodyFrame& frame) {
        TitleRig rig(frame);
        auto* scene = rig.Start();
        rig.Press(0);  // during the fade-in
        EXPECT_EQ(scene->GetState(), 1);
        rig.ToMenu();
        rig.ForgetSounds();
        for (int row : {1, 3}) {
            rig.Press(row);
            EXPECT_EQ(scene->GetState(), 2) << row;
        }
        EXPECT_TRUE(rig.ArmedList().empty());
    });
}

}  // namespace

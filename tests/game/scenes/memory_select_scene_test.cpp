// The memory select driven frame by frame: heroines opened by their ending
// flags, the preview the pointer chooses and its pages, the packed choice in
// flag 131, the sounds of each way out.

#include "game/scenes/memory_select_scene.h"

#include <gtest/gtest.h>

#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// Differs from the 0x101010 of the other entries, so a single pixel read proves that entry 96 was
// drawn and not just any picture.
constexpr std::uint32_t kPreviewColour = 0x20A040;

// The rig with a standing-character list: every entry a 40 x 40 picture,
// entry 96 in a colour of its own.
class MemoryRig : public ExtrasRig {
public:
    // The pictures and the list are put in the folder first, and the loader hangs on the part
    // group before a test calls Start, so the scene has its characters from its first frame.
    explicit MemoryRig(BodyFrame& frame) : ExtrasRig(frame) {
        auto picture = [this](const std::string& name, std::uint32_t colour) {
            const Bytes bmp = MakeBmp(40, 40, std::vector<std::uint32_t>(1600, colour));
            folder.Put(name, std::string(bmp.begin(), bmp.end()));
        };
        picture("fx/chara.bmp", 0x101010);
        picture("fx/chara96.bmp", kPreviewColour);
        std::string list;
        // The position in the list is the entry number, so the 97th line is entry 96. The 184
        // lines also cover 176, the highest picture number these tests expect.
        for (int n = 0; n < 184; ++n) list += n == 96 ? "fx/chara96.bmp\r\n" : "fx/chara.bmp\r\n";
        folder.Put("cfg/chara.txt", list);
        characters = MakeSmart<CPlaneLoaderEx>();
        characters->Set("cfg/chara.txt");
        harness.data.GetPartGroup()->layerList1 = characters;
    }
    smart_ptr<CPlaneLoaderEx> characters;
};

TEST(MemorySelectScene, HeroineTwoOnPageThreeIsPackedIntoFlag131) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        // One ending flag opens one heroine: with 1505 set alone, row 1 is the only enabled one of
        // the four heroine rows.
        rig.Vars().SetFlag(1505, 1);
        CMemorySelectScene* scene = rig.Start<CMemorySelectScene>();
        ASSERT_NE(scene, nullptr);
        // Rows 0 to 3 are the heroines, row 4 turns the page and row 5 goes back. The last two are
        // enabled whatever the flags say.
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kDisabled,  ButtonState::kMomentary,
                                                          ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kMomentary, ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), states[i]) << i;
        EXPECT_EQ(rig.help->GetPage(), 111);
        rig.Frames(1);
        // Background 15 is the one without a preview. Hovering row 1 changes it to 19, the number
        // that returns below in the packed choice.
        EXPECT_EQ(rig.Pixel(0, 0), BackgroundColour(15));
        rig.HoverRow(1);
        EXPECT_EQ(scene->GetHoverHeroine(), 1);
        EXPECT_EQ(rig.Pixel(0, 0), BackgroundColour(19));
        EXPECT_EQ(rig.help->GetPage(), 106);
        // Each click moves the preview on one page, and three lead to picture 96. Settle lets the
        // guard pass between clicks so that each one counts.
        for (int i = 0; i < 3; ++i) {
            rig.ClickRow(4);
            rig.Settle();
        }
        EXPECT_EQ(scene->GetHoverHeroine(), 1) << "the preview stays on the last heroine";
        EXPECT_EQ(scene->PreviewPicture(1), 96);
        // A 40 pixel wide picture centred on a 640 pixel screen covers x 300 to 339, so (320, 5)
        // lies inside it.
        EXPECT_EQ(rig.Pixel(320, 5), kPreviewColour) << "the preview is centred at the top";
        rig.ForgetSounds();
        rig.ClickRow(1);
        ASSERT_TRUE(rig.Returned());
        // Background, picture and heroine are packed as background * 65536 + picture * 256 +
        // heroine: 1245184 + 24576 + 1 = 1269761. The literal on the next check guards the formula
        // itself.
        EXPECT_EQ(rig.Vars().GetFlag(131), 19 * 65536 + 96 * 256 + 1);
        EXPECT_EQ(rig.Vars().GetFlag(131), 1269761);
        EXPECT_EQ(rig.Answer(), (Answer{7, 13}));
        EXPECT_EQ(rig.harness.Routed(), 13);
        EXPECT_TRUE(rig.Armed(4));
    });
}

TEST(MemorySelectScene, PagesWrapAfterTheHeroinesLast) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        rig.Vars().SetFlag(1513, 1);
        CMemorySelectScene* scene = rig.Start<CMemorySelectScene>();
        rig.HoverRow(3);
        // This heroine's pages lie 8 pictures apart. The first click already leaves page 0, so 152
        // comes last, when the fourth click wraps.
        const int expected[] = {160, 168, 176, 152};
        for (int picture : expected) {
            rig.ClickRow(4);
            rig.Settle();
            EXPECT_EQ(scene->PreviewPicture(3), picture);
        }
        EXPECT_EQ(PackMemoryChoice(29, 152, 3), 29 * 65536 + 152 * 256 + 3);
    });
}

TEST(MemorySelectScene, WithoutEndingsOnlyPageAndBackAnswerAndNothingElseSounds) {
    RunOnAppThread([](BodyFrame& frame) {
        MemoryRig rig(frame);
        CMemorySelectScene* scene = rig.Start<CMemorySelectScene>();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.RowState(i), ButtonState::kDisabled) << i;
        rig.ForgetSounds();
        rig.ClickRow(2);  // a locked heroine: no sound, no choice
        EXPECT_TRUE(rig.ArmedList().empty());
        EXPECT_FALSE(rig.Returned());
        EXPECT_EQ(scene->GetHoverHeroine(), -1);
        rig.ClickRow(4);  // no heroine previewed: the page button does nothing
        EXPECT_EQ(scene->GetHoverHeroine(), -1);
        EXPECT_EQ(scene->GetPage(0), 0);
        EXPECT_FALSE(rig.Returned());
    });
    // Both ways out give the same answer and differ in their sound alone: 15 for the right click,
    // 4 for the back button. Comparing the whole list also rules out a second sound.
    for (bool cancel : {false, true}) {
        RunOnAppThread([&](BodyFrame& frame) {
            MemoryRig rig(frame);
            rig.Start<CMemorySelectScene>();
            rig.ForgetSounds();
            if (cancel)
                rig.RightClick();
            else
                rig.ClickRow(5);
            ASSERT_TRUE(rig.Returned());
            EXPECT_EQ(rig.Answer(), (Answer{7, 5}));
            EXPECT_EQ(rig.harness.Routed(), 5);
            EXPECT_EQ(rig.ArmedList(), std::vector<int>{cancel ? 15 : 4});
        });
    }
}

}  // namespace

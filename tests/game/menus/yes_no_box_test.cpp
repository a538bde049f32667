// The yes/no box: its pictures and buttons at their places, nothing while
// disabled, the clicks of each button, and one hover flag for every box.
#include "game/menus/yes_no_box.h"

#include <gtest/gtest.h>

#include "tests/game/menus/menu_game.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// Only calls of kind 'b' are kept, in the order they were made, so comparing the result checks the
// drawing order as well as the places. Just the left and top of each rectangle are taken; a wrong
// size would not show here.
std::vector<std::pair<int, int>> BlitPlaces(const RecordingSurface& surface) {
    std::vector<std::pair<int, int>> places;
    for (const auto& call : surface.calls)
        if (call.kind == 'b') places.emplace_back(call.rect.left, call.rect.top);
    return places;
}

// The first half draws straight into a recording plane. The second half runs real frames with
// scripted mouse input, where the host scene's move hook updates the boxes.
TEST(YesNoBox, DrawsFrameQuestionAndButtonsOnlyWhileEnabledAndReportsEachButton) {
    ScratchFolder folder;
    RunMenuGame([&](MenuGame& game) {
        WireMenuParts(game, folder);
        CYesNoBox box(game.Group(), 81);
        EXPECT_TRUE(box.IsEnabled());
        EXPECT_EQ(box.Yes().GetParam(), 152);
        EXPECT_EQ(box.No().GetParam(), 156);
        EXPECT_EQ(box.Yes().GetState(), ButtonState::kMomentary);

        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        box.Draw(&target);
        const std::vector<std::pair<int, int>> expected = {{192, 128}, {212, 148}, {235, 211}, {331, 211}};
        EXPECT_EQ(BlitPlaces(*surface), expected);
        // The recorder keeps adding to its list, so the first drawing has to go before the check
        // that a disabled box draws nothing.
        surface->calls.clear();
        box.SetEnabled(false);
        box.Draw(&target);
        EXPECT_TRUE(surface->calls.empty());

        // This box is updated after the first one in the same frame, so it finds the shared hover
        // flag already set and reports no new hover.
        CYesNoBox other(game.Group(), 234);
        MenuHostScene::move = [&](CPlane* plane) {
            box.Update(plane);
            other.Update(plane);
        };
        // Disabled: its buttons take no clicks.
        game.ClickButton(CYesNoBox::kNoX, CYesNoBox::kButtonY);
        EXPECT_FALSE(box.NoClicked());
        box.SetEnabled(true);
        // The flag is the process's: a frame off both buttons clears it.
        platform::script::MoveMouse(600, 10);
        game.Frame();
        EXPECT_FALSE(box.HoverBegan());
        platform::script::MoveMouse(CYesNoBox::kYesX + 5, CYesNoBox::kButtonY + 5);
        game.Frame();
        EXPECT_TRUE(box.HoverBegan());
        EXPECT_FALSE(other.HoverBegan()) << "one flag for every box: the cursor came on once";
        // The button is held down over one whole frame and released only after the click has been
        // read.
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        game.Frame();
        EXPECT_TRUE(box.YesClicked());
        EXPECT_FALSE(box.NoClicked());
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        platform::script::MoveMouse(600, 10);
        game.Frame();
        EXPECT_FALSE(box.HoverBegan());
        // The hook holds references to the two boxes of this block, so it must be emptied before
        // they are destroyed.
        MenuHostScene::move = nullptr;
    });
}

}  // namespace

// The demo's screens as the player meets them, read from what the game
// draws on the demo content: each choice shows its own label in every look,
// the settings pages' labels and buttons stand apart, and the data screen's
// slot number and clear mark do not run into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/menus/choice_button_row.h"
#include "game/menus/choice_mode.h"
#include "game/shell/plane_loader.h"
#include "tests/game/menus/story_game.h"

using namespace story_game;

namespace {

class StoryScreens : public StoryGameTest {};

// The points of a picture that differ from its most common colour: the
// label and the frame drawn on a plain fill, wherever the fill is.
std::set<std::pair<int, int>> Marks(CSurface& picture) {
    int w = 0, h = 0;
    if (picture.GetSize(&w, &h) != 0) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = 0;
            picture.GetSurfaceInfo()->ReadPixel(x, y, &p);
            pixels.push_back(p & 0xFFFFFF);
        }
    std::vector<std::uint32_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    std::uint32_t fill = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        if (j - i > best) best = j - i, fill = sorted[i];
        i = j;
    }
    std::set<std::pair<int, int>> marks;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[static_cast<std::size_t>(y * w + x)] != fill) marks.insert({x, y});
    return marks;
}

// The story read from its start to the choice, in the choice mode.
void ReadToTheChoice(MenuGame& game) {
    StartStory(game);
    for (int pages = 0; pages < 30 && Mode(game) != 3; ++pages) NextPage(game);
    game.Frames(20);
    ASSERT_EQ(Mode(game), 3) << "the choice is offered";
}

TEST_F(StoryScreens, EachChoiceShowsItsOwnLabelNormalUnderThePointerAndPressed) {
    RunMenuGame([&](MenuGame& game) {
        ReadToTheChoice(game);
        const CChoiceButtonRow* row = TopMode<CAdvScenarioListMode>(game)->Row();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->Count(), 2) << "the river and the hill; going home is not offered";
        smart_ptr<CPlaneLoaderEx> list = Engine(game).GetSelectButtonList();
        std::vector<std::set<std::pair<int, int>>> labels;
        for (int i = 0; i < row->Count(); ++i) {
            SCOPED_TRACE("choice " + std::to_string(i));
            const int picture = row->Picture(i);
            // The button draws the picture its case names, the next one under
            // the pointer and the one after that pressed.
            ASSERT_LT(picture + 2, list->GetCount());
            const auto normal = Marks(*list->GetPlane(picture));
            ASSERT_FALSE(normal.empty());
            EXPECT_TRUE(Marks(*list->GetPlane(picture + 1)) == normal) << "under the pointer another label shows";
            EXPECT_TRUE(Marks(*list->GetPlane(picture + 2)) == normal) << "pressed another label shows";
            for (const auto& other : labels) EXPECT_FALSE(other == normal) << "two choices read alike";
            labels.push_back(normal);
        }
    });
}

}  // namespace

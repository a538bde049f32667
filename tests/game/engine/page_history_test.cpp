// The page history's operations as the modes use them: the rewind cuts it,
// a choice moves its page to the choice history, going back to a choice
// makes that page the whole history, a loaded game replaces both.

#include <gtest/gtest.h>

#include <vector>

#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"

namespace {

using History = std::vector<smart_ptr<CScenarioState>>;

smart_ptr<CScenarioState> Page(int position) {
    smart_ptr<CScenarioState> page = MakeSmart<CScenarioState>();
    page->textPosition = position;
    return page;
}

// Reduces a history to its text positions in stored order, oldest first. A null page becomes -1,
// so it shows up as a mismatch instead of being dereferenced.
std::vector<int> Positions(const History& history) {
    std::vector<int> out;
    for (const smart_ptr<CScenarioState>& page : history) out.push_back(page ? int(page->textPosition) : -1);
    return out;
}

TEST(PageHistory, CutAndDropKeepTheOlderPages) {
    CScenarioEngine engine;
    engine.SetHistory({Page(1), Page(2), Page(3), Page(4)}, {});
    engine.CutHistory(5);
    EXPECT_EQ(Positions(engine.GetStateHistory()), (std::vector<int>{1, 2, 3, 4})) << "past the end: nothing cut";
    // The argument is the number of pages to keep, counted from the oldest: 2 of the four leaves 1
    // and 2.
    engine.CutHistory(2);
    EXPECT_EQ(Positions(engine.GetStateHistory()), (std::vector<int>{1, 2}));
    engine.DropNewestPage();
    engine.DropNewestPage();
    engine.DropNewestPage();
    EXPECT_TRUE(engine.GetStateHistory().empty()) << "dropping from an empty history does nothing";
}

TEST(PageHistory, AChoiceKeepsItsPageAndGoingBackMakesItTheWholeHistory) {
    CScenarioEngine engine;
    engine.SetHistory({Page(1), Page(2)}, {Page(7)});
    // Only the newest page, 2, joins the choice history, behind the 7 already there; page 1 is
    // dropped with the rest of the state history.
    engine.KeepChoicePage();
    EXPECT_TRUE(engine.GetStateHistory().empty());
    EXPECT_EQ(Positions(engine.GetChoiceHistory()), (std::vector<int>{7, 2}));

    // Takes the page off the end of the choice history and also returns it, so 7 is what the next
    // call would give.
    const smart_ptr<CScenarioState> back = engine.TakeLastChoicePage();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->textPosition, 2);
    EXPECT_EQ(Positions(engine.GetStateHistory()), (std::vector<int>{2}));
    EXPECT_EQ(Positions(engine.GetChoiceHistory()), (std::vector<int>{7}));

    engine.ClearHistory();
    EXPECT_TRUE(engine.GetStateHistory().empty());
    EXPECT_TRUE(engine.GetChoiceHistory().empty());
    // With no choice left the result is null, and no null page may be put into the state history.
    EXPECT_FALSE(engine.TakeLastChoicePage()) << "no choice made";
    EXPECT_TRUE(engine.GetStateHistory().empty());
}

}  // namespace

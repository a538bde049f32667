// The demo story run through the real engine on the demo content morvel-demo
// writes: the layout configuration, the lists, the scenario files and the
// real message text with its fonts. Message by message the test checks what
// the commands did, follows the jumps and both choices, and reaches the end
// of the story; every frame between messages the picture is updated and
// drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_data.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/engine/demo_story_support.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"

namespace {

void PlayThrough(int choice) {
    SCOPED_TRACE(choice);
    std::string why;
    auto folder = WriteDemoContent(&why);
    if (!folder) GTEST_SKIP() << why;
    DemoStory s;
    ASSERT_EQ(s.engine.LoadConfig("cfg/layout_define.txt"), LayoutRead::kWhole);
    EXPECT_EQ(s.engine.GetStartScene(), "scenario/demo_start.html");
    EXPECT_GE(s.engine.GetPlaneList(PlaneList::kCharacter)->GetCount(), 3) << "#SC_DEFINE";
    EXPECT_GE(s.engine.GetPopup()->GetTextList()->GetCount(), 1) << "#POPUPTEXT_DEFINE";
    EXPECT_GE(s.engine.GetNamePlateList()->GetCount(), 3) << "#POPUPNAME_DEFINE";

    // The room.
    ASSERT_EQ(s.engine.StartScenario(""), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetBgNumber(), 1);
    EXPECT_EQ(s.music->GetCurrent(), 0);
    EXPECT_TRUE(s.music->IsLoop());
    EXPECT_EQ(s.vars->GetFlag(1000), 1);
    EXPECT_EQ(s.engine.GetBackLog()->GetCount(), 1);

    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetCharacterId(1), 0);
    EXPECT_EQ(s.engine.GetNameString(), 0);
    EXPECT_EQ(Probe(s.engine).charaFade[1].current, 0) << "entering with an effect";
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(Probe(s.engine).slotOrder, (std::array<int, 3>{0, 1, -1}));
    EXPECT_EQ(s.soundEffects->m_countdown[3], -2);
    const int backlogBefore = s.engine.GetBackLog()->GetCount();
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetBackLog()->GetCount(), backlogBefore + 1) << "Mio comes in: a page of its own";
    EXPECT_EQ(s.engine.GetNameString(), -1) << "told, not spoken";
    EXPECT_EQ(Probe(s.engine).slotOrder, (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(Probe(s.engine).gameOptions[0], 1);
    EXPECT_EQ(Probe(s.engine).reveal.start, 4);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetRevealed(), 4) << "revealed from the read position";
    EXPECT_EQ(s.vars->GetVar(1), 3);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(Probe(s.engine).previousChara[0], 1);
    EXPECT_EQ(s.engine.GetCharacterId(0), 2);
    EXPECT_EQ(s.engine.GetCharacterId(2), -1);
    EXPECT_EQ(s.engine.GetPopup()->GetItems().size(), 2u);
    EXPECT_EQ(s.engine.GetPopup()->GetTextList()->GetFontSize(), 24);
    EXPECT_EQ(s.engine.GetNameString(), -1);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(Probe(s.engine).effectSlots[8].visible);
    EXPECT_TRUE(Probe(s.engine).charaFade[1].down);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_FALSE(Probe(s.engine).effects[8]);
    EXPECT_EQ(s.engine.GetBgNumber(), 0);
    EXPECT_EQ(Probe(s.engine).bgEffect, 54);
    EXPECT_EQ(s.music->GetCurrent(), -1);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetBgNumber(), 3);
    EXPECT_EQ(s.vars->GetFlag(1100), 1) << "the event picture is a CG";
    EXPECT_EQ(s.vars->GetVar(70), 1) << "selectflag made no jump";
    EXPECT_FALSE(s.engine.IsScenarioChanged());
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(s.engine.IsScenarioChanged());
    EXPECT_EQ(s.vars->GetVar(71), 0) << "the tags after the jump did not run";

    // The park.
    s.bgmLog.clear();
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetScenarioPath(), "scenario/demo_park.html");
    EXPECT_EQ(s.engine.GetBgNumber(), 2);
    EXPECT_EQ(s.music->GetCurrent(), 1);
    EXPECT_EQ(s.bgmLog, "") << "the music that plays goes on";
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(s.engine.IsScriptAutoPlay());
    EXPECT_EQ(s.vars->GetFlag(124), 60);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_FALSE(s.engine.IsScriptAutoPlay());
    EXPECT_TRUE(Probe(s.engine).inTextChoice);
    EXPECT_EQ(s.vars->GetVar(60), 1);
    EXPECT_EQ(s.vars->GetVar(61), 1);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(s.engine.GetChoiceList().empty()) << "the question comes before the choice";
    EXPECT_FALSE(s.renderer->glyphBoxes.empty());
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(s.renderer->glyphBoxes.empty()) << "the choice is a message of its own";
    ASSERT_EQ(s.engine.GetChoiceList().size(), 2u);
    EXPECT_EQ(s.engine.GetChoiceList()[0].text, "demo_river");
    EXPECT_EQ(s.engine.GetChoiceList()[1].text, "demo_hill");

    // The choice mode loads the chosen scenario.
    s.engine.LoadScenario(s.engine.GetChoiceList()[static_cast<std::size_t>(choice)].text);
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetScenarioPath(), choice == 0 ? "scenario/demo_river.html" : "scenario/demo_hill.html");
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_TRUE(s.engine.IsScenarioChanged()) << "goscene";
    // Each road has its own ending: its CG, its music, the ending's number
    // in variable 83 and a recollection marked by the scenario's name.
    const bool river = choice == 0;
    const std::string ending = river ? "scenario/HA1-1-01-01.html" : "scenario/H06-2-01-04.html";
    ASSERT_EQ(s.Next(), MessageStep::kShown);
    EXPECT_EQ(s.engine.GetScenarioPath(), ending);
    EXPECT_EQ(s.engine.GetBgNumber(), river ? 4 : 5);
    EXPECT_EQ(s.vars->GetFlag(river ? 1101 : 1102), 1) << "the ending's picture is a CG";
    EXPECT_EQ(s.vars->GetFlag(river ? 1102 : 1101), 0);
    EXPECT_EQ(s.music->GetCurrent(), river ? 2 : 3);
    EXPECT_EQ(s.vars->GetFlag(river ? 1002 : 1003), 1) << "the ending's music is marked heard";
    EXPECT_EQ(s.vars->GetVar(83), river ? 3 : 6);
    EXPECT_EQ(s.vars->GetFlag(river ? 1607 : 1615), 1) << "the recollection in the scenario's name";
    EXPECT_EQ(s.vars->GetFlag(river ? 1615 : 1607), 0);
    EXPECT_EQ(s.vars->GetFlag(river ? 1705 : 1715), 1) << "the memory in the scenario's name";
    for (int messages = 0; s.Next() == MessageStep::kShown; ++messages) ASSERT_LT(messages, 5);
    EXPECT_TRUE(s.engine.IsStopped()) << "the end of the story";
    EXPECT_EQ(s.vars->GetFlag(122), 0) << "an ending, not a broken story";
    EXPECT_EQ(s.engine.GetCharacterId(1), -1) << "everyone has left";
    EXPECT_EQ(s.started,
              (std::vector<std::string>{"scenario/demo_park.html",
                                        river ? "scenario/demo_river.html" : "scenario/demo_hill.html", ending}));
}

// What a walk through a road sees of each message: the story, the
// message's number, and whether the message is the choice not yet taken.
using MessageVisit = std::function<void(DemoStory& s, int message, bool choicePage)>;

// Reads the demo story on one road to its end, message by message as the
// reader goes on, taking the road's choice when it is offered; visit sees
// every message before the reader goes on from it.
void WalkRoad(int choice, const MessageVisit& visit) {
    SCOPED_TRACE(choice);
    std::string why;
    // With the pictures: a choice is offered only with its button's picture.
    auto folder = WriteDemoContent(&why, true);
    if (!folder) GTEST_SKIP() << why;
    DemoStory s;
    ASSERT_EQ(s.engine.LoadConfig("cfg/layout_define.txt"), LayoutRead::kWhole);
    ASSERT_EQ(s.engine.StartScenario(""), MessageStep::kShown);
    bool chosen = false;
    for (int messages = 0; !s.engine.IsStopped(); ++messages) {
        ASSERT_LT(messages, 60);
        const bool choicePage = !chosen && !s.engine.GetChoiceList().empty();
        visit(s, messages, choicePage);
        if (choicePage) {
            s.engine.LoadScenario(s.engine.GetChoiceList()[static_cast<std::size_t>(choice)].text);
            chosen = true;
        }
        if (s.Next() != MessageStep::kShown) break;
    }
    EXPECT_TRUE(chosen);
}

// A saved game keeps the first 250 game variables in a byte each: the demo
// story leaves every one of them within 0..255 after each of its messages,
// on both roads, so saving anywhere keeps the story's values.
void ExpectMessageSavable(DemoStory& s, int, bool) {
    for (int v = 0; v < 250; ++v) {
        const int value = s.vars->GetVar(v);
        EXPECT_TRUE(value >= 0 && value <= 255)
            << "game variable " << v << " is " << value << " in " << s.engine.GetScenarioPath();
    }
}

// Every page a reader is shown has text: none is an empty window or a name
// plate alone. A page that shows a speaker's name plate shows that speaker
// standing (the demo's name plates and characters are listed in the same
// order: Haruka, Kana, Mio). The choice is the one page without text: its
// buttons are what it shows; a message that jumps on is not shown. Counts
// the pages it looked at.
void ExpectPageReadable(DemoStory& s, int message, bool choicePage, int& pages) {
    if (s.engine.IsScenarioChanged() || choicePage) return;
    ++pages;
    const std::string where = s.engine.GetScenarioPath() + ", message " + std::to_string(message);
    EXPECT_FALSE(s.renderer->glyphBoxes.empty()) << where << ": a page without text";
    const int speaker = s.engine.GetNameString();
    const auto standing = Standing(s.engine);
    if (speaker >= 0) {
        EXPECT_NE(std::find(std::begin(standing), std::end(standing), speaker), std::end(standing))
            << where << ": name plate " << speaker << " without its character on the picture";
    }
}

TEST(DemoStoryRun, TheStoryRunsToItsEndByTheRiver) { PlayThrough(0); }

TEST(DemoStoryRun, TheStoryRunsToItsEndOverTheHill) { PlayThrough(1); }

TEST(DemoStoryRun, EveryPageHasTextAndItsSpeakerStands) {
    for (int choice : {0, 1}) {
        int pages = 0;
        WalkRoad(choice, [&pages](DemoStory& s, int message, bool choicePage) {
            ExpectPageReadable(s, message, choicePage, pages);
        });
        if (IsSkipped()) return;
        EXPECT_GE(pages, 12) << choice;
    }
}

TEST(DemoStoryRun, EveryGameVariableFitsASaveOnBothRoads) {
    WalkRoad(0, ExpectMessageSavable);
    WalkRoad(1, ExpectMessageSavable);
}

}  // namespace

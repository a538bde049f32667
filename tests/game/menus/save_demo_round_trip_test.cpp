// A saved page of the demo story comes back as it was: for each page of the
// first scenario the story is read up to it, saved into the resume slot, and
// loaded into a new engine; once the transitions have run, the new engine
// shows the same picture (pixel for pixel), plays the same music, has the
// same popups open and stands at the same place in the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/engine/scenario_state.h"
#include "game/menus/save_manager.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/engine/demo_story_support.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"

namespace {

struct PopupSeen {
    int index, x, y, kind;
    bool operator==(const PopupSeen&) const = default;
};

struct Seen {
    std::string scenario;
    int textPosition = 0;
    int bg = 0;
    std::array<int, 3> chara{};
    std::array<int, 3> slotOrder{};
    int nameString = 0;
    int music = 0;
    bool musicLoops = false;
    std::vector<PopupSeen> popups;
    std::vector<std::uint32_t> pixels;
    bool effectShown = false;  // effect slots are not part of a save
    int popupTextSize = 0;     // nor is the size the popup texts are drawn in
};

Seen Look(DemoStory& s) {
    Seen seen;
    CScenarioEngine& e = s.engine;
    seen.scenario = e.GetScenarioFileName();
    seen.textPosition = e.GetTextObject()->committed.GetPosition();
    seen.bg = e.GetBgNumber();
    seen.chara = Standing(e);
    seen.slotOrder = Probe(e).slotOrder;
    seen.nameString = e.GetNameString();
    seen.music = s.music->GetCurrent();
    seen.musicLoops = s.music->IsLoop();
    for (const auto& item : e.GetPopup()->GetItems())
        if (!item->closing) seen.popups.push_back({item->index, item->x, item->y, item->kind});
    seen.popupTextSize = e.GetPopup()->GetTextList()->GetFontSize();
    for (const EffectSlot& slot : Probe(e).effectSlots) seen.effectShown = seen.effectShown || slot.visible;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            std::uint32_t pixel = 0;
            s.target->GetSurfaceInfo()->ReadPixel(x, y, &pixel);
            seen.pixels.push_back(pixel & 0xFFFFFF);
        }
    return seen;
}

// Transitions of a restore (effect 54 and popups opening by 8) are over by then.
constexpr int kSettleFrames = 40;

TEST(SaveDemoRoundTrip, EveryPageOfTheFirstScenarioComesBackAsItWas) {
    std::string why;
    auto folder = WriteDemoContent(&why);
    if (!folder) GTEST_SKIP() << why;
    int popupPages = 0, musicPages = 0, charaPages = 0;
    for (int page = 0;; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        Seen before;
        {
            DemoStory a;
            ASSERT_EQ(a.engine.LoadConfig("cfg/layout_define.txt"), LayoutRead::kWhole);
            // As the message mode keeps it: the first page, then one state a page.
            a.engine.SetHistorySwitch(true);
            ASSERT_EQ(a.engine.StartScenario(""), MessageStep::kShown);
            a.engine.PushHistory();
            for (int i = 0; i < page; ++i) ASSERT_EQ(a.Next(), MessageStep::kShown);
            if (a.engine.IsScenarioChanged()) break;  // the jump to the next scenario
            a.Frames(kSettleFrames);
            before = Look(a);
            CSaveManager saves;
            ASSERT_TRUE(saves.SaveGame(-1, borrow(&a.engine), false));
        }
        Seen after;
        {
            DemoStory b;
            ASSERT_EQ(b.engine.LoadConfig("cfg/layout_define.txt"), LayoutRead::kWhole);
            CSaveManager saves;
            ASSERT_TRUE(saves.LoadGame(-1, borrow(&b.engine)));
            EXPECT_EQ(b.engine.GetStateHistory().size(), static_cast<std::size_t>(page + 1));
            // "TextSize" sets the popup text list's size for the rest of the
            // session; the save format has no place for it.
            b.engine.GetPopup()->GetTextList()->SetFontSize(before.popupTextSize);
            b.Frames(kSettleFrames);
            after = Look(b);
        }
        EXPECT_EQ(after.scenario, before.scenario);
        EXPECT_EQ(after.textPosition, before.textPosition);
        EXPECT_EQ(after.bg, before.bg);
        EXPECT_EQ(after.chara, before.chara);
        EXPECT_EQ(after.slotOrder, before.slotOrder);
        EXPECT_EQ(after.nameString, before.nameString);
        EXPECT_EQ(after.music, before.music);
        if (before.music != -1) {
            EXPECT_EQ(after.musicLoops, before.musicLoops);
        }
        EXPECT_EQ(after.popups, before.popups);
        if (!before.effectShown) {
            std::size_t differing = 0;
            int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
            for (std::size_t i = 0; i < before.pixels.size(); ++i)
                if (before.pixels[i] != after.pixels[i]) {
                    ++differing;
                    const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            EXPECT_EQ(differing, 0u) << "pixels of the picture that differ, in (" << x0 << ", " << y0 << ") - (" << x1
                                     << ", " << y1 << ")";
        }
        popupPages += !before.popups.empty();
        musicPages += before.music != -1;
        for (int c : before.chara) charaPages += c != -1;
        ASSERT_LT(page, 40) << "the first scenario never jumped";
    }
    // The pages covered what a save must carry.
    EXPECT_GT(popupPages, 0);
    EXPECT_GT(musicPages, 0);
    EXPECT_GT(charaPages, 0);
}

}  // namespace

// The settings changed from the in-game menu while the demo story runs
// (mode 11 over the game's own engine and pictures), driven with the mouse:
// a choice on each page is written at once into its system flag and the
// system data file, kept on "OK" and written back on "cancel", and the
// story then goes on in the reading mode. (The click on "OK" or "cancel"
// is not taken again by the menu's button at the same place.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/menus/adv_config_mode.h"
#include "game/menus/config_pages.h"
#include "game/menus/settings_screen.h"
#include "game/shell/name_tables.h"
#include "game/shell/sound_player.h"
#include "game/shell/system_data.h"
#include "tests/game/menus/story_game.h"

using namespace story_game;

namespace {

class StorySettings : public StoryGameTest {
protected:
    // Flag n as the system data file holds it; -9999 without the file.
    std::int32_t Stored(int flag) {
        FlushSystemData();
        const std::string file = folder->Get("save/morvel.sav");
        if (file.size() != 16384u) return -9999;
        std::int32_t value = 0;
        std::memcpy(&value, file.data() + 4 * flag, 4);
        return value;
    }
};

CPageButtons& PageButtons(CSettingsScreen& screen, int tab) {
    CConfigPage* page = screen.GetPage(tab);
    if (auto* p = dynamic_cast<CConfigPage4*>(page)) return p->Buttons();
    if (auto* p = dynamic_cast<CConfigPage1*>(page)) return p->Buttons();
    if (auto* p = dynamic_cast<CConfigPage2*>(page)) return p->Buttons();
    return dynamic_cast<CConfigPage3&>(*page).Buttons();
}

struct SettingCase {
    const char* what;
    int tab;
    std::vector<int> presses;  // buttons of the page, in order
    int flag;
    int value;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.what; }

const SettingCase kSettingCases[] = {
    {"WindowTransparency100", 0, {8}, 102, 100}, {"TransitionsOff", 1, {1}, 106, 0},
    {"MessageSpeedLow", 2, {3}, 1, 2},           {"MusicVolume25", 3, {14, 16}, 103, 25},
    {"VoiceOfHeroine2Off", 3, {9}, 111, 0},
};

// One game per choice and way of leaving, each a test of its own so that
// CTest spreads the ten games over its processes.
class StorySettingsChoice : public StorySettings, public testing::WithParamInterface<std::tuple<SettingCase, bool>> {};

TEST_P(StorySettingsChoice, IsStoredKeptOnOkAndWrittenBackOnCancel) {
    const SettingCase& c = std::get<0>(GetParam());
    const bool ok = std::get<1>(GetParam());
    RunMenuGame([&](MenuGame& game) {
        StartStory(game);
        NextPage(game);
        const int before = game.Vars().GetFlag(c.flag);
        ASSERT_NE(before, c.value) << "the default already holds the value";
        ASSERT_EQ(Stored(c.flag), before);

        OpenMenu(game);
        ASSERT_EQ(Mode(game), 5);
        ClickRow(game, 3);
        ASSERT_EQ(Mode(game), 11);
        CSettingsScreen* screen = TopMode<CAdvConfigMode>(game)->GetScreen();
        ASSERT_NE(screen, nullptr);
        ClickRow(game, c.tab);
        ASSERT_EQ(screen->GetCurrent(), c.tab);
        for (const int b : c.presses) ClickOn(game, PageButtons(*screen, c.tab).At(b).GetButton());
        EXPECT_EQ(game.Vars().GetFlag(c.flag), c.value) << "a choice takes effect at once";
        game.Frame();
        EXPECT_EQ(Stored(c.flag), c.value) << "and reaches the system data file";

        ClickRow(game, ok ? CSettingsScreen::kConfirmButton : CSettingsScreen::kCancelButton);
        EXPECT_EQ(Mode(game), 5) << "the settings go back to the menu";
        game.Frame();
        const int kept = ok ? c.value : before;
        EXPECT_EQ(game.Vars().GetFlag(c.flag), kept);
        EXPECT_EQ(Stored(c.flag), kept);
        if (c.flag == 103) {
            EXPECT_EQ(Engine(game).GetMusicPlayer()->GetVolume(), VolumeToCentibel(kept))
                << "the story's music plays at the volume kept";
        }

        const int position = TextPosition(game);
        ClickRow(game, 5);
        ASSERT_EQ(Mode(game), 0) << "back to the story";
        EXPECT_EQ(TextPosition(game), position);
        NextPage(game);
        EXPECT_GT(TextPosition(game), position) << "the story goes on";
        EXPECT_EQ(game.Vars().GetFlag(c.flag), kept);
    });
}

INSTANTIATE_TEST_SUITE_P(EachPage, StorySettingsChoice,
                         testing::Combine(testing::ValuesIn(kSettingCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<SettingCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) ? "_Ok" : "_Cancel");
                         });

}  // namespace

// The demo's screens as the player meets them, read from what the game
// draws on the demo content: each choice shows its own label in every look,
// the settings pages' labels and buttons stand apart, and the data screen's
// slot number and clear mark do not run into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/menus/adv_config_mode.h"
#include "game/menus/choice_button_row.h"
#include "game/menus/choice_mode.h"
#include "game/menus/config_pages.h"
#include "game/menus/data_screen_pictures.h"
#include "game/menus/data_slot_item.h"
#include "game/menus/settings_screen.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"
#include "graphics/geometry.h"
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

// What a picture shows when it is drawn at (x, y) with its colour key: the
// smallest rectangle round its pixels that are not the key. Empty (right <=
// left) for a picture that shows nothing.
Rect Shown(CSurface* picture, int x, int y) {
    Rect r{0, 0, 0, 0};
    int w = 0, h = 0;
    if (!picture || picture->GetSize(&w, &h) != 0) return r;
    int left = w, top = h, right = 0, bottom = 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (picture->HitPixel(px, py) != 0) {
                left = std::min(left, px), top = std::min(top, py);
                right = std::max(right, px + 1), bottom = std::max(bottom, py + 1);
            }
    if (right <= left) return r;
    return Rect{x + left, y + top, x + right, y + bottom};
}

bool Meet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The help lines of the demo, by help code, as the list file holds them.
std::vector<std::string> HelpLines(const ScratchFolder& folder) {
    std::vector<std::string> lines;
    const std::string file = folder.Get("cfg/tutorial_list.txt");
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos) end = file.size();
        const std::string line = file.substr(at, end - at);
        at = end + 2;
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        lines.push_back(line.substr(0, line.find('\t')));
    }
    return lines;
}

// The pointer onto a button, where it takes the mouse, for two frames.
void PointAt(MenuGame& game, const CButton& button) {
    int x = 0, y = 0;
    button.GetFrame().GetPos(x, y);
    const Rect shown = Shown(button.GetGui().GetStatePlane(false).get(), x, y);
    platform::script::MoveMouse((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    game.Frames(2);
}

CPageButtons& Buttons(CConfigPage& page) {
    if (auto* p = dynamic_cast<CConfigPage4*>(&page)) return p->Buttons();
    if (auto* p = dynamic_cast<CConfigPage1*>(&page)) return p->Buttons();
    if (auto* p = dynamic_cast<CConfigPage2*>(&page)) return p->Buttons();
    return dynamic_cast<CConfigPage3&>(page).Buttons();
}

// The buttons a page shows now: the sound page shows one of its two views.
std::vector<int> ShownButtons(CConfigPage& page) {
    std::vector<int> shown;
    auto* sound = dynamic_cast<CConfigPage3*>(&page);
    for (int i = 0; i < Buttons(page).Count(); ++i)
        if (!sound || (sound->GetView() == 0 ? i <= 14 : i >= 15)) shown.push_back(i);
    return shown;
}

// Every page of the settings opened from the in-game menu (the sound page
// in both its views), with its label pictures and shown buttons: each label
// shows something, and no label meets a button or another label.
TEST_F(StoryScreens, SettingsLabelsStandApartFromEachOtherAndFromTheButtons) {
    RunMenuGame([&](MenuGame& game) {
        StartStory(game);
        NextPage(game);
        OpenMenu(game);
        ClickRow(game, 3);
        ASSERT_EQ(Mode(game), 11);
        CSettingsScreen* screen = TopMode<CAdvConfigMode>(game)->GetScreen();
        ASSERT_NE(screen, nullptr);
        smart_ptr<CPlaneLoaderEx> system = game.Group().GetSystemBGList();
        int views = 0;
        for (int tab = 0; tab < CSettingsScreen::kTabs; ++tab) {
            ClickRow(game, tab);
            ASSERT_EQ(screen->GetCurrent(), tab);
            CConfigPage& page = *screen->GetPage(tab);
            for (int view = 0; view < (tab == 3 ? 2 : 1); ++view) {
                if (view == 1) ClickOn(game, Buttons(page).At(14).GetButton());
                SCOPED_TRACE("tab " + std::to_string(tab) + ", view " + std::to_string(view));
                std::vector<std::pair<std::string, Rect>> shown;
                for (const PageLabel& label : page.Labels()) {
                    const Rect r = Shown(system->GetPlane(label.picture).get(), label.x, label.y);
                    EXPECT_GT(r.right, r.left) << "label " << label.picture << " shows nothing";
                    shown.push_back({"label " + std::to_string(label.picture), r});
                }
                for (int i : ShownButtons(page)) {
                    const CButton& button = Buttons(page).At(i).GetButton();
                    int x = 0, y = 0;
                    button.GetFrame().GetPos(x, y);
                    shown.push_back(
                        {"button " + std::to_string(i), Shown(button.GetGui().GetStatePlane(false).get(), x, y)});
                }
                for (std::size_t a = 0; a < shown.size(); ++a)
                    for (std::size_t b = a + 1; b < shown.size(); ++b)
                        if (shown[a].first.rfind("label", 0) == 0 || shown[b].first.rfind("label", 0) == 0) {
                            EXPECT_FALSE(Meet(shown[a].second, shown[b].second))
                                << shown[a].first << " at " << Describe(shown[a].second) << " meets " << shown[b].first
                                << " at " << Describe(shown[b].second);
                        }
                ++views;
            }
        }
        EXPECT_EQ(views, 5);
    });
}

// The settings' help line: the tabs, cancel, back and every button of every
// page say what they do; none leaves the list's filler.
TEST_F(StoryScreens, EverySettingsButtonHasAHelpLine) {
    const std::vector<std::string> help = HelpLines(*folder);
    const std::string filler = "－";
    RunMenuGame([&](MenuGame& game) {
        StartStory(game);
        NextPage(game);
        OpenMenu(game);
        ClickRow(game, 3);
        ASSERT_EQ(Mode(game), 11);
        CSettingsScreen* screen = TopMode<CAdvConfigMode>(game)->GetScreen();
        CHtmlPageView& panel = *game.Group().GetTutorialText();
        auto expectHelp = [&](const std::string& what) {
            const int code = panel.GetPage();
            ASSERT_GT(code, 0) << what << " shows no help";
            ASSERT_LT(code, static_cast<int>(help.size())) << what;
            EXPECT_NE(help[static_cast<std::size_t>(code)], filler) << what << ": help line " << code;
        };
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            PointAt(game, game.Menu().GetButton(i));
            expectHelp("menu button " + std::to_string(i));
        }
        for (int tab = 0; tab < CSettingsScreen::kTabs; ++tab) {
            ClickRow(game, tab);
            CConfigPage& page = *screen->GetPage(tab);
            for (int view = 0; view < (tab == 3 ? 2 : 1); ++view) {
                if (view == 1) ClickOn(game, Buttons(page).At(14).GetButton());
                for (int i : ShownButtons(page)) {
                    PointAt(game, Buttons(page).At(i).GetButton());
                    expectHelp("tab " + std::to_string(tab) + " button " + std::to_string(i));
                }
            }
        }
    });
}

// The data screen's slot label and the clear mark of clear data, in every
// style and for every slot, show in places of their own.
TEST_F(StoryScreens, TheSlotLabelAndTheClearMarkStandApart) {
    RunMenuGame([&](MenuGame&) {
        for (int style = 0; style < 3; ++style) {
            CPlane clear;
            ASSERT_EQ(clear->Load(DataScreenPictures::ClearMarkFile(style)), 0);
            const Rect mark = Shown(clear.get(), CDataSlotItem::kClearX, CDataSlotItem::kClearY);
            ASSERT_GT(mark.right, mark.left);
            for (int slot = 0; slot < 40; ++slot) {
                CPlane label;
                ASSERT_EQ(label->Load(DataScreenPictures::SlotLabelFile(slot, style)), 0);
                const Rect r = Shown(label.get(), CDataSlotItem::kLabelX, CDataSlotItem::kLabelY);
                ASSERT_GT(r.right, r.left);
                EXPECT_FALSE(Meet(r, mark)) << "slot " << slot << ", style " << style << ": the label at "
                                            << Describe(r) << " meets the clear mark at " << Describe(mark);
            }
        }
    });
}

}  // namespace

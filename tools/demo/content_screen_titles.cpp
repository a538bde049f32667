// The screen titles that the menus, the game start and the heroine select
// show in the top left corner (the extras bring their own), and the game
// start's help lines.

#include <cstdio>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "row_places.h"

namespace {

constexpr const char* kArea = "screen_titles";

struct Title {
    int n;
    const char* label;
};
// Screen 13 is a heroine's memories, with the bookmarks in them: the title's
// MEMORIES and her name lead there.
constexpr Title kTitles[] = {{0, "HEROINES"}, {2, "MENU"}, {3, "GAME START"},
                             {4, "LOAD"},     {5, "SAVE"}, {13, "MEMORIES"}};

// The settings' title is their panel: drawn over the darkened picture of the
// screen they were opened from (the title, or the in-game menu over the
// story) and under the pages' labels and buttons, it covers that picture
// from the title's place to the window band, but for the tab buttons of
// the column at the right, which are drawn before it and show through.
demo::Canvas SettingsPanel() {
    using namespace demo;
    constexpr int kBandTop = 367;
    Canvas panel(640 - kTitleX, kBandTop - kTitleY, 0x141C2A);
    panel.Frame(0, 0, panel.Width(), panel.Height(), 0x506080, 2);
    panel.Paste(kTitleBoxOffset, 0, LabelledBox(kTitleBoxWidth, kTitleBoxHeight, 0x203040, 0xE0E0F0, "SETTINGS"));
    for (int tab = 0; tab < 5; ++tab) {
        const int width = 96, height = 32;
        const std::optional<RowPlace> place = RowPlaceOf(20 + 4 * tab, width);
        if (place) panel.Fill(place->left - kTitleX, place->top - kTitleY, width, height, kRowKey);
    }
    return panel;
}

struct HelpLine {
    int code;
    const char* text;
};
// The start menu's buttons (85 start, 86 load, 90 back) and its first line.
constexpr HelpLine kHelp[] = {
    {85, "物語を始めます。"},
    {86, "セーブした場面から始めます。"},
    {90, "タイトル画面へ戻ります。"},
    {91, "始め方を選んでください。"},
};

}  // namespace

MORVEL_DEMO_CONTENT(screen_titles) {
    for (const Title& title : kTitles) {
        char path[64];
        std::snprintf(path, sizeof path, "interface/title/screen_title_%02d.bmp", title.n);
        content.Add(demo::Road::Packed, path, demo::ScreenTitlePicture(title.label).Bmp());
        std::snprintf(path, sizeof path, "interface\\title\\screen_title_%02d.bmp", title.n);
        content.List("cfg/screentitle_list.txt").Set(title.n, path, kArea);
    }
    content.Add(demo::Road::Packed, "interface/title/screen_title_01.bmp", SettingsPanel().Bmp());
    content.List("cfg/screentitle_list.txt").Set(1, "interface\\title\\screen_title_01.bmp", kArea);
    for (const HelpLine& line : kHelp) content.List("cfg/tutorial_list.txt").Set(line.code, line.text, kArea);
}

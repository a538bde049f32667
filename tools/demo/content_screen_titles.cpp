// The screen titles that the menus, the game start and the heroine select
// show in the top left corner (the extras bring their own), and the game
// start's help lines.

#include <cstdio>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"

namespace {

constexpr const char* kArea = "screen_titles";

struct Title {
    int n;
    const char* label;
};
constexpr Title kTitles[] = {{0, "HEROINES"}, {1, "SETTINGS"}, {2, "MENU"},      {3, "GAME START"},
                             {4, "LOAD"},     {5, "SAVE"},     {13, "BOOKMARKS"}};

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
        content.Add(demo::Road::Packed, path, demo::LabelledBox(240, 36, 0x203040, 0xE0E0F0, title.label).Bmp());
        std::snprintf(path, sizeof path, "interface\\title\\screen_title_%02d.bmp", title.n);
        content.List("cfg/screentitle_list.txt").Set(title.n, path, kArea);
    }
    for (const HelpLine& line : kHelp) content.List("cfg/tutorial_list.txt").Set(line.code, line.text, kArea);
}

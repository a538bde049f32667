// The menus' pictures and help lines: the in-game menu (buttons, marks, the
// mark count), the yes/no box, the settings tabs and page buttons with their
// labels, the data screen (slot frame, page buttons, page number, and the
// digit, slot-label and clear-mark pictures below interface/deta/), and the
// bookmark scene's buttons. Every button is three pictures in a row of the
// button list: normal, under the cursor, pressed.

#include <algorithm>
#include <cstdio>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "row_places.h"

namespace {

constexpr const char* kArea = "menus";

constexpr std::uint32_t kInk = 0xF0F0F0;
// Normal, under the cursor, pressed.
constexpr std::uint32_t kButtonFills[3] = {0x304870, 0x5078B0, 0xB07830};

struct ButtonPictures {
    int base;
    const char* file;  // below interface/menu/, without the style and ".bmp"
    const char* label;
    int width;
    int height;
};

// Button list entries: base, base + 1 and base + 2 of each.
constexpr ButtonPictures kButtons[] = {
    // The message window's row as the settings screen uses it.
    {20, "tab_display", "DISPLAY", 96, 32},
    {24, "tab_effects", "EFFECTS", 96, 32},
    {28, "tab_text", "TEXT", 96, 32},
    {32, "tab_sound", "SOUND", 96, 32},
    {36, "cancel", "CANCEL", 96, 32},
    {4, "back", "BACK", 96, 32},
    // The in-game menu's row, right of its panel (which ends at x 544).
    {80, "menu_save", "SAVE", 88, 32},
    {84, "menu_load", "LOAD", 88, 32},
    {88, "menu_resume", "RESUME", 88, 32},
    {92, "menu_settings", "CONFIG", 88, 32},
    {96, "menu_quit", "QUIT", 88, 32},
    // The data screen's row and its slot frame.
    {272, "data_save", "SAVE", 96, 32},
    {276, "data_load", "LOAD", 96, 32},
    {12, "data_prev", "< PAGE", 96, 32},
    {8, "data_next", "PAGE >", 96, 32},
    {288, "data_slot", "", 156, 140},
    // The yes/no box.
    {152, "yes", "YES", 72, 28},
    {156, "no", "NO", 72, 28},
    // Settings page buttons.
    {160, "mode_window", "WINDOW", 64, 28},
    {164, "mode_16", "FULL 16", 64, 28},
    {168, "mode_24", "FULL 24", 64, 28},
    {172, "mode_32", "FULL 32", 64, 28},
    {176, "pct_0", "0", 60, 28},
    {180, "pct_25", "25", 60, 28},
    {184, "pct_50", "50", 60, 28},
    {188, "pct_75", "75", 60, 28},
    {192, "pct_100", "100", 60, 28},
    {196, "on", "ON", 60, 28},
    {200, "off", "OFF", 60, 28},
    {204, "to_volumes", "VOLUMES", 96, 28},
    {208, "to_switches", "SWITCHES", 96, 28},
    // The bookmark scene's row.
    {268, "mark_start", "START", 96, 32},
    {364, "mark_next", "NEXT GIRL", 96, 32},
    {368, "mark_1", "MARK 1", 96, 32},
    {372, "mark_2", "MARK 2", 96, 32},
    {376, "mark_3", "MARK 3", 96, 32},
};

struct Label {
    int index;
    const char* file;
    const char* text;
    int width;
    int height;
};

// System picture list entries.
constexpr Label kSystemPictures[] = {
    {2, "menu_panel", "MENU", 448, 272},
    {5, "mark_total", "14", 24, 20},
    {6, "mark_slash", "/", 16, 20},
    {61, "box_frame", "", 256, 124},
    {81, "ask_quit", "QUIT THE STORY?", 216, 40},
    {115, "ask_quit_game", "QUIT THE GAME?", 216, 40},
    {234, "ask_overwrite", "OVERWRITE?", 216, 40},
    {25, "set_display", "DISPLAY", 192, 24},
    {29, "set_display_sub", "SCREEN AND WINDOW", 240, 20},
    {33, "set_mode", "MODE", 64, 20},
    {38, "set_alpha", "WINDOW", 64, 20},
    {193, "set_effects", "EFFECTS", 192, 24},
    {194, "set_effects_sub", "SCREEN CHANGES", 240, 20},
    {195, "set_transitions", "TRANSITIONS", 180, 20},
    {196, "set_text", "TEXT", 192, 24},
    {197, "set_text_sub", "MESSAGES", 240, 20},
    {198, "set_speed", "SPEED", 96, 20},
    {199, "set_ruby", "RUBY", 96, 20},
    {200, "set_sound", "SOUND", 192, 24},
    {201, "set_sound_sub", "MUSIC AND VOICES", 240, 20},
    {202, "set_music", "MUSIC", 88, 20},
    {203, "set_se", "EFFECTS", 88, 20},
    {204, "set_voice", "VOICE", 88, 20},
    {205, "set_voice_a", "A", 24, 20},
    {206, "set_voice_b", "B", 24, 20},
    {207, "set_voice_c", "C", 24, 20},
    {208, "set_voice_d", "D", 24, 20},
    {209, "set_voice_e", "E", 24, 20},
    {210, "set_volume", "VOLUME", 192, 24},
    {227, "page_slash", "/", 16, 20},
    {233, "page_total", "5", 16, 20},
};

// Help lines by help code.
struct HelpLine {
    int code;
    const char* text;
};
constexpr HelpLine kHelp[] = {
    {6, "変える項目を選んでください。"},
    {10, "環境設定を開きます。"},
    {11, "物語を終えてタイトルへ。"},
    {12, "物語に戻ります。"},
    {33, "文章の設定です。"},
    {34, "音の設定です。"},
    {35, "変更を取り消して戻ります。"},
    {36, "変更を残して戻ります。"},
    {94, "セーブ画面です。"},
    {95, "ロード画面です。"},
    {97, "前のページへ。"},
    {98, "次のページへ。"},
    {99, "戻ります。"},
    {100, "セーブ先を選んでください。"},
    {101, "データを選んでください。"},
    {102, "いまの場面をセーブします。"},
    {103, "セーブした場面から始めます。"},
    {104, "最後に読んだところから。"},
    {153, "思い出を最初から見ます。"},
    {154, "次の女の子を選びます。"},
    {155, "思い出選択に戻ります。"},
    {156, "しおりを選んでください。"},
};

std::string Path(const std::string& folder, const std::string& name) { return "interface/" + folder + "/" + name + ".bmp"; }
std::string Entry(const std::string& path) {
    std::string line = path;
    for (char& c : line)
        if (c == '/') c = '\\';
    return line;
}

// A row button is made wide enough for its label in the large letters; the
// settings pages' buttons keep the width their places leave them.
int Width(const ButtonPictures& button) {
    if (!demo::RowPlaceOf(button.base, button.width)) return button.width;
    return std::max(button.width, demo::Canvas::TextWidth(button.label, 2) + 12);
}

void AddButtons(demo::DemoContent& content) {
    for (const ButtonPictures& button : kButtons) {
        for (int style = 0; style < 3; ++style) {
            const std::string path = Path("menu", std::string(button.file) + "_" + std::to_string(style));
            content.Add(demo::Road::Packed, path,
                        demo::PlacedRowPicture(button.base,
                                               demo::LabelledBox(Width(button),
                                                                 button.height, kButtonFills[style], kInk, button.label))
                            .Bmp());
            content.List("cfg/button_list.txt").Set(button.base + style, Entry(path), kArea);
        }
    }
    // The fourteen marks of the in-game menu, each three pictures from 212.
    for (int i = 0; i < 14; ++i) {
        for (int style = 0; style < 3; ++style) {
            const std::string path = Path("menu", "mark" + std::to_string(i) + "_" + std::to_string(style));
            content.Add(demo::Road::Packed, path,
                        demo::LabelledBox(136, 36, kButtonFills[style], kInk, "MARK " + std::to_string(i + 1))
                            .Bmp());
            content.List("cfg/button_list.txt").Set(212 + 4 * i + style, Entry(path), kArea);
        }
    }
}

void AddSystemPictures(demo::DemoContent& content) {
    for (const Label& label : kSystemPictures) {
        const std::string path = Path("menu", label.file);
        content.Add(demo::Road::Packed, path,
                    demo::LabelledBox(label.width, label.height, 0x202838, 0xE0E0FF, label.text).Bmp());
        content.List("cfg/systembg_list.txt").Set(label.index, Entry(path), kArea);
    }
    // The number of marks shown (0..14) and the page number (1..5).
    for (int n = 0; n <= 14; ++n) {
        const std::string path = Path("menu", "mark_count" + std::to_string(n));
        content.Add(demo::Road::Packed, path, demo::LabelledBox(24, 20, 0x202838, 0xFFE080, std::to_string(n)).Bmp());
        content.List("cfg/systembg_list.txt").Set(211 + n, Entry(path), kArea);
    }
    for (int page = 0; page < 5; ++page) {
        const std::string path = Path("menu", "page" + std::to_string(page + 1));
        content.Add(demo::Road::Packed, path,
                    demo::LabelledBox(16, 20, 0x202838, 0xFFE080, std::to_string(page + 1)).Bmp());
        content.List("cfg/systembg_list.txt").Set(228 + page, Entry(path), kArea);
    }
}

// The data screen's own pictures, read by name: digits and slot labels in
// three styles (normal, under the cursor, chosen), and the clear mark. The
// black around the words is their colour key.
void AddDataScreenPictures(demo::DemoContent& content) {
    constexpr std::uint32_t kStyleInk[3] = {0xE0E0E0, 0xFFFF80, 0xFF9040};
    char name[64];
    for (int style = 1; style <= 3; ++style) {
        const std::uint32_t ink = kStyleInk[style - 1];
        for (int digit = 0; digit <= 9; ++digit) {
            demo::Canvas canvas(14, 20, 0);
            canvas.TextCentered(0, 0, 14, 20, std::to_string(digit), ink, 2);
            std::snprintf(name, sizeof name, "interface/deta/sv%02d_%02d.bmp", digit, style);
            content.Add(demo::Road::Packed, name, canvas.Bmp());
        }
        for (int slot = 1; slot <= 40; ++slot) {
            demo::Canvas canvas(84, 16, 0);
            canvas.Text(0, 1, "NO." + std::string(slot < 10 ? "0" : "") + std::to_string(slot), ink, 2);
            std::snprintf(name, sizeof name, "interface/deta/svn%02d_%02d.bmp", slot, style);
            content.Add(demo::Road::Packed, name, canvas.Bmp());
        }
        demo::Canvas clear(60, 16, 0);
        clear.Text(0, 1, "CLEAR", ink, 2);
        std::snprintf(name, sizeof name, "interface/deta/clear%02d.bmp", style);
        content.Add(demo::Road::Packed, name, clear.Bmp());
    }
}

}  // namespace

MORVEL_DEMO_CONTENT(menus) {
    AddButtons(content);
    AddSystemPictures(content);
    AddDataScreenPictures(content);
    for (const HelpLine& line : kHelp) content.List("cfg/tutorial_list.txt").Set(line.code, line.text, kArea);
}

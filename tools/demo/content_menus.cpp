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
#include "demo_words.h"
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
    // The data screens light the button of the screen that is open: the
    // save screen its second, the load screen its first; the game start
    // takes the first as its load button.
    {272, "data_load", "LOAD", 96, 32},
    {276, "data_save", "SAVE", 96, 32},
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
    {204, "to_volumes", "VOLUMES", 112, 28},
    {208, "to_switches", "SWITCHES", 112, 28},
    // The bookmark scene's row.
    {268, "mark_start", "START", 96, 32},
    {364, "mark_next", "NEXT GIRL", 96, 32},
    // The bookmarks, in the window's foot line (row_places.h).
    {368, "mark_1", "MARK 1", 80, demo::kRowFootHeight},
    {372, "mark_2", "MARK 2", 80, demo::kRowFootHeight},
    {376, "mark_3", "MARK 3", 80, demo::kRowFootHeight},
};

struct Label {
    int index;
    const char* file;
    const char* text;
    int width;
    int height;
};

// System picture list entries drawn as boxes.
constexpr Label kSystemPictures[] = {
    {61, "box_frame", "", 256, 124},
    {81, "ask_quit", "QUIT THE STORY?", 216, 40},
    {115, "ask_quit_game", "QUIT THE GAME?", 216, 40},
    {234, "ask_overwrite", "OVERWRITE?", 216, 40},
    {5, "mark_total", "14", 24, 20},
    {6, "mark_slash", "/", 16, 20},
    {227, "page_slash", "/", 16, 20},
    {233, "page_total", "5", 16, 20},
};

// The settings pages' labels: words in the large letters on the list's key
// colour, each picture as large as its words, so that a label takes no more
// room than the player sees. Each page leaves a label the room up to the
// next button or label on its line; the words are chosen to fit it.
struct PageLabelPicture {
    int index;
    const char* file;
    const char* text;
    int scale;
    std::uint32_t ink;
    // Key rows above the words: the sound page's first label lies right
    // under its sub-heading, and the rows keep the two apart.
    int top = 0;
    // The room the page leaves the words, 0 for any: wider words are set
    // closer, without the column between letters.
    int room = 0;
};
constexpr std::uint32_t kHeadingInk = 0xF0D890;
constexpr std::uint32_t kSubheadingInk = 0xA0B8E0;
constexpr std::uint32_t kLabelInk = 0xF0F0F0;
constexpr PageLabelPicture kPageLabels[] = {
    {25, "set_display", "DISPLAY", 3, kHeadingInk},
    {29, "set_display_sub", "SCREEN AND WINDOW", 2, kSubheadingInk},
    {33, "set_mode", "MODE", 2, kLabelInk},
    {38, "set_alpha", "SHADE", 2, kLabelInk},
    {193, "set_effects", "EFFECTS", 3, kHeadingInk},
    {194, "set_effects_sub", "SCREEN CHANGES", 2, kSubheadingInk},
    {195, "set_transitions", "TRANSITIONS", 2, kLabelInk},
    {196, "set_text", "TEXT", 3, kHeadingInk},
    {197, "set_text_sub", "MESSAGES", 2, kSubheadingInk},
    {198, "set_speed", "SPEED", 2, kLabelInk},
    {199, "set_ruby", "RUBY", 2, kLabelInk},
    {200, "set_sound", "SOUND", 3, kHeadingInk},
    // Shown on both views of the sound page, left of the first row's
    // buttons: a short word.
    {201, "set_sound_sub", "AUDIO", 2, kSubheadingInk},
    {202, "set_music", "MUSIC", 2, kLabelInk, 5},
    {203, "set_se", "SFX", 2, kLabelInk},
    {204, "set_voice", "VOICE", 2, kLabelInk},
    {210, "set_volume", "VOLUME", 3, kHeadingInk},
};

// The five voices by their speakers' names, in kana in the game's own font
// as the help lines name them. The page leaves the names of its left column
// 30 pixels before their buttons: too few for a name in the built-in
// letters, or for ハルカ in kana of a size one reads, so the names are the
// two kana each is called by (the help line under the pointer gives the
// whole name). Each stands level with the middle of its buttons (the page
// puts the picture 5 pixels below the row's top).
struct VoiceLabel {
    int index;
    const char* file;
    const char* name;
    int room;
};
constexpr VoiceLabel kVoiceLabels[] = {
    {205, "set_voice_a", "ハル", 30}, {206, "set_voice_b", "カナ", 51}, {207, "set_voice_c", "ミオ", 30},
    {208, "set_voice_d", "ナナ", 51}, {209, "set_voice_e", "サキ", 52},
};
constexpr int kVoiceNameTop = 3;
constexpr int kVoiceNameCell = 13;

// Help lines by help code.
struct HelpLine {
    int code;
    const char* text;
};
constexpr HelpLine kHelp[] = {
    // Code 0 is shown while the pointer rests on nothing: an empty line.
    {0, "　"},
    // The first line of the in-game menu and of the settings alike.
    {6, "項目を選んでください。"},
    {10, "環境設定を開きます。"},
    {11, "物語を終えてタイトルへ。"},
    {12, "物語に戻ります。"},
    {17, "しるし１です。"},
    {18, "しるし２です。"},
    {19, "しるし３です。"},
    {20, "しるし４です。"},
    {21, "しるし５です。"},
    {22, "しるし６です。"},
    {23, "しるし７です。"},
    {24, "しるし８です。"},
    {25, "しるし９です。"},
    {26, "しるし１０です。"},
    {27, "しるし１１です。"},
    {28, "しるし１２です。"},
    {29, "しるし１３です。"},
    {30, "しるし１４です。"},
    // The settings: the tabs, cancel and back, then each page's buttons.
    {31, "画面と窓の設定です。"},
    {32, "場面転換の設定です。"},
    {33, "文章の設定です。"},
    {34, "音の設定です。"},
    {35, "変更を取り消して戻ります。"},
    {36, "変更を残して戻ります。"},
    {37, "ウィンドウで遊びます。"},
    {38, "全画面、１６ビット色で。"},
    {39, "全画面、２４ビット色で。"},
    {40, "全画面、３２ビット色で。"},
    {41, "ＦＵＬＬ表示の窓：透明。"},
    {42, "ＦＵＬＬ表示の窓：２５％。"},
    {43, "ＦＵＬＬ表示の窓：５０％。"},
    {44, "ＦＵＬＬ表示の窓：７５％。"},
    {45, "ＦＵＬＬ表示の窓：黒。"},
    {46, "場面転換の効果を見せます。"},
    {47, "場面転換の効果を省きます。"},
    {48, "文章を一度に表示します。"},
    {49, "文章を速く表示します。"},
    {50, "文章をふつうの速さで。"},
    {51, "文章をゆっくり表示します。"},
    {52, "ルビを表示します。"},
    {53, "ルビを表示しません。"},
    {54, "音楽を鳴らします。"},
    {55, "音楽を止めます。"},
    {56, "効果音を鳴らします。"},
    {57, "効果音を止めます。"},
    {58, "ハルカの声を出します。"},
    {59, "ハルカの声を消します。"},
    {60, "カナの声を出します。"},
    {61, "カナの声を消します。"},
    {62, "ミオの声を出します。"},
    {63, "ミオの声を消します。"},
    {64, "ナナの声を出します。"},
    {65, "ナナの声を消します。"},
    {66, "サキの声を出します。"},
    {67, "サキの声を消します。"},
    {68, "音量の設定へ。"},
    {69, "音楽の音量：０。"},
    {70, "音楽の音量：２５。"},
    {71, "音楽の音量：５０。"},
    {72, "音楽の音量：７５。"},
    {73, "音楽の音量：１００。"},
    {74, "効果音の音量：０。"},
    {75, "効果音の音量：２５。"},
    {76, "効果音の音量：５０。"},
    {77, "効果音の音量：７５。"},
    {78, "効果音の音量：１００。"},
    {79, "声の音量：０。"},
    {80, "声の音量：２５。"},
    {81, "声の音量：５０。"},
    {82, "声の音量：７５。"},
    {83, "声の音量：１００。"},
    {84, "音のオン・オフへ。"},
    // The data screens: the first two buttons name the screen.
    {94, "ロードの画面です。"},
    {95, "セーブの画面です。"},
    // On the first page the button stays where it is.
    {97, "前のページへ（１ページ目まで）"},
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

std::string Path(const std::string& folder, const std::string& name) {
    return "interface/" + folder + "/" + name + ".bmp";
}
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
                        demo::PlacedRowPicture(button.base, demo::LabelledBox(Width(button), button.height,
                                                                              kButtonFills[style], kInk, button.label))
                            .Bmp());
            content.List("cfg/button_list.txt").Set(button.base + style, Entry(path), kArea);
        }
    }
    // The fourteen marks of the in-game menu, each three pictures from 212.
    for (int i = 0; i < 14; ++i) {
        for (int style = 0; style < 3; ++style) {
            const std::string path = Path("menu", "mark" + std::to_string(i) + "_" + std::to_string(style));
            content.Add(demo::Road::Packed, path,
                        demo::LabelledBox(136, 36, kButtonFills[style], kInk, "MARK " + std::to_string(i + 1)).Bmp());
            content.List("cfg/button_list.txt").Set(212 + 4 * i + style, Entry(path), kArea);
        }
    }
}

// The in-game menu's panel (drawn at 96, 56): the fourteen places where
// the marks of the story show once found, each an empty outline until then,
// and the count of marks found under the last column.
demo::Canvas MenuPanel() {
    constexpr int kLeft = 96, kTop = 56;
    demo::Canvas panel(448, 272, 0x202838);
    panel.Frame(0, 0, 448, 272, 0x8090C0, 2);
    panel.Text(16, 16, "MARKS OF THE STORY", 0xF0D890, 2);
    for (int i = 0; i < 14; ++i) {
        const int x = 112 + 144 * (i / 5) - kLeft, y = 126 + 40 * (i % 5) - kTop;
        panel.Frame(x, y, 136, 36, 0x3A4660, 1);
        panel.TextCentered(x, y, 136, 36, std::to_string(i + 1), 0x3A4660, 2);
    }
    panel.Text(429 - kLeft, 313 - kTop, "MARKS FOUND", 0xA0B8E0, 1);
    return panel;
}

void AddSystemPictures(demo::DemoContent& content) {
    for (const Label& label : kSystemPictures) {
        const std::string path = Path("menu", label.file);
        content.Add(demo::Road::Packed, path,
                    demo::LabelledBox(label.width, label.height, 0x202838, 0xE0E0FF, label.text).Bmp());
        content.List("cfg/systembg_list.txt").Set(label.index, Entry(path), kArea);
    }
    for (const PageLabelPicture& label : kPageLabels) {
        const std::string path = Path("menu", label.file);
        const std::string text = label.text;
        int advance = 6 * label.scale;
        if (label.room > 0 && demo::Canvas::TextWidth(text, label.scale) + 2 > label.room) advance -= label.scale;
        // Set close, the words also lose the margin at their left.
        const int left = advance < 6 * label.scale ? 0 : 1;
        const int width = advance * static_cast<int>(text.size()) - (advance - 5 * label.scale);
        demo::Canvas words(left + width + 1, demo::Canvas::TextHeight(label.scale) + 2 + label.top, demo::kRowKey);
        for (std::size_t i = 0; i < text.size(); ++i)
            words.Text(left + advance * static_cast<int>(i), 1 + label.top, text.substr(i, 1), label.ink, label.scale);
        content.Add(demo::Road::Packed, path, words.Bmp());
        content.List("cfg/systembg_list.txt").Set(label.index, Entry(path), kArea);
    }
    for (const VoiceLabel& label : kVoiceLabels) {
        const std::string path = Path("menu", label.file);
        demo::Canvas name(label.room, kVoiceNameTop + kVoiceNameCell + 2, demo::kRowKey);
        if (!demo::DrawWords(name, 0, kVoiceNameTop, label.name, kVoiceNameCell, kVoiceNameCell, kLabelInk))
            content.Fail(path, "the game's gothic face draws nothing (are the fonts of scripts/deps installed?)");
        content.Add(demo::Road::Packed, path, name.Bmp());
        content.List("cfg/systembg_list.txt").Set(label.index, Entry(path), kArea);
    }
    content.Add(demo::Road::Packed, Path("menu", "menu_panel"), MenuPanel().Bmp());
    content.List("cfg/systembg_list.txt").Set(2, Entry(Path("menu", "menu_panel")), kArea);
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
        // The slot label stands at (5, 7) of the slot and the clear mark at
        // (47, 11): the label keeps left of the mark.
        for (int slot = 1; slot <= 40; ++slot) {
            demo::Canvas canvas(36, 16, 0);
            canvas.Text(1, 1, "#" + std::string(slot < 10 ? "0" : "") + std::to_string(slot), ink, 2);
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

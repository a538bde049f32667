// The layout configuration and the shared list files it names. Each list is
// declared here with its filler (what an entry nobody set holds); the areas
// that need entries set them through content.List(...).

#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "demo_music.h"
#include "demo_ogg.h"

namespace {

struct ListDeclaration {
    const char* path;
    const char* comment;
    const char* filler;
};

// Picture lists fall back to a labelled placeholder, sound lists to a click,
// text lists to a dash: every index below the highest set one loads.
constexpr ListDeclaration kLists[] = {
    {"cfg/bg_list.txt", "背景", "bg\\bg_room.bmp"},
    {"cfg/se_list.txt", "効果音", "snd\\se\\se_click.wav"},
    {"cfg/bgm_list.txt", "ＢＧＭ", "snd\\bgm\\bgm_title.ogg"},
    {"cfg/chara_list.txt", "立ち絵", "interface\\placeholder.bmp"},
    {"cfg/face_list.txt", "顔", "interface\\placeholder.bmp"},
    {"cfg/name_list.txt", "名前", "interface\\placeholder.bmp"},
    {"cfg/button_list.txt", "ボタン", "interface\\placeholder.bmp"},
    {"cfg/selectbutton_list.txt", "選択肢ボタン", "interface\\placeholder.bmp"},
    {"cfg/popupimage_list.txt", "ポップアップ画像", "interface\\placeholder.bmp"},
    {"cfg/popuptext_list.txt", "ポップアップ文字", "－"},
    {"cfg/popupname_list.txt", "名前表示", "－"},
    {"cfg/mesnext_list.txt", "次ページ表示", "interface\\placeholder.bmp"},
    {"cfg/screentitle_list.txt", "画面タイトル", "interface\\placeholder.bmp"},
    {"cfg/systembg_list.txt", "システム背景", "interface\\placeholder.bmp"},
    {"cfg/tutorial_list.txt", "説明文", "－"},
};

// Picture bases of the three window marks in the button list (four looks
// each), matching "#mes_buttonX", "#mes_buttonB" and "#mes_buttonP" below.
constexpr int kMarkBase = 400;

// A background: a vertical gradient between two colours with a band of
// lighter squares, so a picture on screen is told apart at a glance.
demo::Bytes MakeBackground(std::uint32_t top, std::uint32_t bottom) {
    demo::Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 480, top, bottom);
    for (int x = 0; x < 640; x += 80) {
        for (int y = 200; y < 280; ++y) {
            for (int xx = x; xx < x + 40; ++xx) {
                std::uint32_t rgb = canvas.At(xx, y), lighter = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    const std::uint32_t c = std::min<std::uint32_t>(255, ((rgb >> shift) & 0xFF) + 64);
                    lighter |= c << shift;
                }
                canvas.Set(xx, y, lighter);
            }
        }
    }
    return canvas.Bmp();
}

}  // namespace

MORVEL_DEMO_CONTENT(layout) {
    using demo::Road;
    for (const ListDeclaration& list : kLists) {
        content.List(list.path).SetComment(list.comment);
        content.List(list.path).SetFiller(list.filler);
    }
    content.Add(Road::Packed, "interface/placeholder.bmp", demo::LabelledBox(96, 32, 0x606070, 0xF0F0F0, "?").Bmp());

    content.Add(Road::Packed, "bg/bg_title.bmp", MakeBackground(0x203060, 0x8090D0));
    content.Add(Road::Packed, "bg/bg_room.bmp", MakeBackground(0x604020, 0xD0B090));
    content.List("cfg/bg_list.txt").Set(0, "bg\\bg_title.bmp\tタイトル", "layout");
    content.List("cfg/bg_list.txt").Set(1, "bg\\bg_room.bmp\t部屋", "layout");

    content.Add(Road::Loose, "snd/se/se_click.wav", demo::MakeTone({880.0}, 0.12, 0.5));
    content.Add(Road::Loose, "snd/se/se_select.wav", demo::MakeTone({660.0, 990.0}, 0.25, 0.5));
    // The title's music, which the opening plays too.
    demo::Tune title;
    title.beatsPerMinute = 88;
    constexpr std::uint32_t kTitleRate = 11025;
    content.Add(Road::Loose, "snd/bgm/bgm_title.ogg", demo::EncodeOgg(demo::MakeTune(title, kTitleRate), kTitleRate));
    content.List("cfg/se_list.txt").Set(0, "snd\\se\\se_click.wav\tクリック", "layout");
    content.List("cfg/se_list.txt").Set(1, "snd\\se\\se_select.wav\t選択", "layout");
    content.List("cfg/bgm_list.txt").Set(0, "snd\\bgm\\bgm_title.ogg\tタイトル", "layout");

    // The message window: one panel across the screen's foot, the text
    // between the reading row's two columns of buttons (x 52..124 and
    // 564..636), the next-page mark at the text's end, and the three window
    // marks (close, backlog, auto) in the button list, in a column of their
    // own left of the reading row. The speaker's name stands at the top of
    // the row's left column, on the window band, which gives it its plate:
    // no picture is drawn behind a name, and over the story's picture it
    // would stand on the characters. A full-width space is kept at the end
    // of a line, like the punctuation before it, rather than starting the
    // next one.
    demo::Canvas window(640, 136);
    window.Fill(0, 0, 640, 136, 0x182030);
    window.Frame(0, 0, 640, 136, 0x8090C0, 2);
    content.Add(Road::Packed, "interface/mes_window.bmp", window.Bmp());
    for (int frame = 0; frame < 4; ++frame) {
        // Pure green is the list's colour key: the mark's background.
        demo::Canvas mark(16, 16);
        mark.Fill(0, 0, 16, 16, 0x00FF00);
        mark.Fill(4, 2 + frame, 8, 8, 0xF0F0F0);
        const std::string path = "interface/mesnext_" + std::to_string(frame) + ".bmp";
        content.Add(Road::Packed, path, mark.Bmp());
        content.List("cfg/mesnext_list.txt")
            .Set(frame, "interface\\mesnext_" + std::to_string(frame) + ".bmp", "layout");
    }
    const struct {
        int base;
        const char* label;
    } marks[] = {{kMarkBase, "X"}, {kMarkBase + 4, "B"}, {kMarkBase + 8, "A"}};
    for (const auto& mark : marks) {
        for (int look = 0; look < 4; ++look) {
            const std::string path = "interface/mark_" + std::string(mark.label) + std::to_string(look) + ".bmp";
            content.Add(Road::Packed, path,
                        demo::LabelledBox(24, 24, look % 2 ? 0x405080 : 0x283858, 0xF0F0F0, mark.label).Bmp());
            content.List("cfg/button_list.txt")
                .Set(mark.base + look, "interface\\mark_" + std::string(mark.label) + std::to_string(look) + ".bmp",
                     "layout");
        }
    }
    // Every list the scenes and modes read holds at least these entries
    // (their pictures come with the areas that show them).
    content.List("cfg/chara_list.txt").Reserve(3);
    content.List("cfg/face_list.txt").Reserve(3);
    content.List("cfg/name_list.txt").Reserve(3);
    content.List("cfg/popupname_list.txt").Reserve(3);
    content.List("cfg/selectbutton_list.txt").Reserve(4);
    content.List("cfg/popupimage_list.txt").Reserve(2);
    content.List("cfg/popuptext_list.txt").Reserve(2);
    content.List("cfg/screentitle_list.txt").Reserve(16);
    content.List("cfg/button_list.txt").Reserve(kMarkBase + 12);

    content.Add(Road::Loose, "cfg/layout_define.txt",
                demo::MakeText({
                    "// デモ用のレイアウト定義",
                    "#mes_width 420",
                    "#mes_xy 136, 367",
                    "#mes_fontsize 22",
                    "#mes_space 2",
                    "#mes_Height 4",
                    "#mes_parts 0, 344, \"interface\\mes_window.bmp\"",
                    "#ProhibitString \"、。，．・？！」』）ー　\"",
                    "#NamePlate 52, 370",
                    "#FaceMark 560, 300",
                    "#SkipFrame 1",
                    "#AutoPlayFrame 90",
                    // Characters revealed a frame: high reveals faster than
                    // low, and the special speed shows a message at once.
                    "#HighMessageSpeed 4",
                    "#NormalMessageSpeed 2",
                    "#LowMessageSpeed -2",
                    "#SpecialMessageSpeed 1073741823",
                    "#BG_DEFINE cfg/bg_list.txt",
                    "#SE_DEFINE cfg/se_list.txt",
                    "#BGM_DEFINE cfg/bgm_list.txt",
                    "#SC_DEFINE cfg/chara_list.txt",
                    "#FACE_DEFINE cfg/face_list.txt",
                    "#NAME_DEFINE cfg/name_list.txt",
                    "#BUTTON_DEFINE cfg/button_list.txt",
                    "#SELECTBUTTON_DEFINE cfg/selectbutton_list.txt",
                    "#POPUPIMAGE_DEFINE cfg/popupimage_list.txt",
                    "#POPUPTEXT_DEFINE cfg/popuptext_list.txt",
                    "#POPUPNAME_DEFINE cfg/popupname_list.txt",
                    "#MESNEXT_DEFINE cfg/mesnext_list.txt",
                    "#SCREENTITLE_DEFINE cfg/screentitle_list.txt",
                    "#SYSTEMBG_DEFINE cfg/systembg_list.txt",
                    "#TUTORIAL_TEXT_DEFINE cfg/tutorial_list.txt",
                    "#screentitle_xy 20, 12",
                    "#mes_buttonX 16, 372, 400",
                    "#mes_buttonB 16, 404, 404",
                    "#mes_buttonP 16, 436, 408",
                    "#mes_next 540, 448, 6",
                    "#backlog_color \"#8080FF\"",
                    "#start_scene \"scenario/demo_start.html\"",
                }));
}

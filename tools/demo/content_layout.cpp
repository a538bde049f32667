// The layout configuration and the shared list files it names. Each list is
// declared here with its filler (what an entry nobody set holds); the areas
// that need entries set them through content.List(...).

#include <string>

#include "demo_canvas.h"
#include "demo_content.h"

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
    {"cfg/bgm_list.txt", "ＢＧＭ", "snd\\bgm\\bgm_title.wav"},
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
    content.Add(Road::Packed, "interface/placeholder.bmp",
                demo::LabelledBox(96, 32, 0x606070, 0xF0F0F0, "?").Bmp());

    content.Add(Road::Packed, "bg/bg_title.bmp", MakeBackground(0x203060, 0x8090D0));
    content.Add(Road::Packed, "bg/bg_room.bmp", MakeBackground(0x604020, 0xD0B090));
    content.List("cfg/bg_list.txt").Set(0, "bg\\bg_title.bmp\tタイトル", "layout");
    content.List("cfg/bg_list.txt").Set(1, "bg\\bg_room.bmp\t部屋", "layout");

    content.Add(Road::Loose, "snd/se/se_click.wav", demo::MakeTone({880.0}, 0.12, 0.5));
    content.Add(Road::Loose, "snd/se/se_select.wav", demo::MakeTone({660.0, 990.0}, 0.25, 0.5));
    content.Add(Road::Loose, "snd/bgm/bgm_title.wav", demo::MakeTone({220.0, 277.18, 329.63}, 4.0, 0.3));
    content.List("cfg/se_list.txt").Set(0, "snd\\se\\se_click.wav\tクリック", "layout");
    content.List("cfg/se_list.txt").Set(1, "snd\\se\\se_select.wav\t選択", "layout");
    content.List("cfg/bgm_list.txt").Set(0, "snd\\bgm\\bgm_title.wav\tタイトル", "layout");

    content.Add(Road::Loose, "cfg/layout_define.txt",
                demo::MakeText({
                    "// デモ用のレイアウト定義",
                    "#mes_width 560",
                    "#mes_xy 40, 360",
                    "#mes_fontsize 22",
                    "#mes_space 0",
                    "#mes_Height 4",
                    "#NamePlate 40, 320",
                    "#SkipFrame 1",
                    "#AutoPlayFrame 90",
                    "#HighMessageSpeed 1",
                    "#NormalMessageSpeed 2",
                    "#LowMessageSpeed 4",
                    "#SpecialMessageSpeed 0",
                    "#BG_DEFINE cfg/bg_list.txt",
                    "#SE_DEFINE cfg/se_list.txt",
                    "#BGM_DEFINE cfg/bgm_list.txt",
                    "#SC_DEFINE cfg/chara_list.txt",
                    "#FACE_DEFINE cfg/face_list.txt",
                    "#NAME_DEFINE cfg/name_list.txt",
                    "#SELECTBUTTON_DEFINE cfg/selectbutton_list.txt",
                    "#POPUPIMAGE_DEFINE cfg/popupimage_list.txt",
                    "#POPUPTEXT_DEFINE cfg/popuptext_list.txt",
                    "#POPUPNAME_DEFINE cfg/popupname_list.txt",
                    "#backlog_color \"#8080FF\"",
                    "#start_scene \"scenario/demo_start.html\"",
                }));
}

// The demo story's scenario files and what they show: a morning in a room,
// an earthquake, a strange park, a choice between two roads and their two
// endings.
// Together the scenes run every command of the scenario language, with and
// without their optional arguments, both branches of "selectflag", a choice
// whose conditions pass and fail, messages made only of commands, scenes
// joined by "goscene" and the end of a scenario; their text uses the markup
// real scenarios use (ruby, fonts, colours, alignment, bracket indent,
// in-text choice ranges, conditional text).
//
// Scenario names stay within 17 bytes: "scenario/" + name + ".html" must fit
// the 31 bytes a saved game keeps of it. Every message ends with <HR>; lines
// are not indented (a blank before a tag is swallowed, before text it is a
// character).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "demo_canvas.h"
#include "demo_content.h"
#include "demo_ogg.h"
#include "story_people.h"
#include "story_pictures.h"

namespace {

using demo::Bytes;
using demo::Canvas;

// A standing character: a figure in its colour, its name under the head, in
// the system's own picture format with alpha: what is not the figure is
// transparent, and a change of character in a slot cross-fades.
Bytes MakeCharacter(std::uint32_t body, std::uint32_t hair, const std::string& name) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 360;
    Canvas canvas(kWidth, kHeight, 0x000000);
    Canvas shape(kWidth, kHeight, 0x000000);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int hx = x - 100, hy = y - 70;
            if (hx * hx + hy * hy <= 45 * 45) {
                canvas.Set(x, y, hy < -10 ? hair : 0xF0D0B0);
                shape.Set(x, y, 0xFFFFFF);
            } else if (y >= 120) {
                const int half = 40 + (y - 120) / 4;
                if (x >= 100 - half && x < 100 + half) {
                    canvas.Set(x, y, body);
                    shape.Set(x, y, 0xFFFFFF);
                }
            }
        }
    }
    canvas.TextCentered(0, 180, kWidth, 20, name, 0xFFFFFF, 2);
    // Header: "voz" magic, width, height, raw, unpacked and stored sizes;
    // then B, G, R, A rows from the top.
    Bytes out;
    const std::uint32_t size = kWidth * kHeight * 4;
    for (std::uint32_t word : {0x00616779u, std::uint32_t(kWidth), std::uint32_t(kHeight), 0u, size, size})
        demo::Put32(out, word);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t rgb = canvas.At(x, y);
            const bool opaque = shape.At(x, y) != 0;
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
            out.push_back(opaque ? 0xFF : 0x00);
        }
    }
    return out;
}

// "<html>" .. "<body>" and a comment before a scenario's first message.
std::string Head(const char* title) { return std::string("<html><head><title>") + title + "</title></head><body>"; }

// The park's music, which is also music number 1 that the staff roll plays
// once after an ending that is no heroine's: it lasts the whole roll (7140
// frames, 238 seconds) and a little more, four chords in turn, each
// swelling and fading over its four seconds.
constexpr std::uint32_t kParkMusicRate = 11025;
constexpr double kParkMusicSeconds = 244;

std::vector<std::int16_t> MakeParkMusic() {
    const double pi = std::acos(-1.0);
    const double chords[4][3] = {
        {196.0, 246.94, 293.66}, {174.61, 220.0, 261.63}, {164.81, 196.0, 246.94}, {174.61, 220.0, 293.66}};
    const auto frames = static_cast<std::size_t>(kParkMusicSeconds * kParkMusicRate);
    const auto chordFrames = static_cast<std::size_t>(4 * kParkMusicRate);
    std::vector<std::int16_t> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double* chord = chords[i / chordFrames % 4];
        const double t = static_cast<double>(i) / kParkMusicRate;
        const double within = static_cast<double>(i % chordFrames) / chordFrames;
        // Never quite silent between chords.
        const double envelope = 0.35 + 0.65 * std::sin(pi * within);
        double v = 0;
        for (int n = 0; n < 3; ++n) v += std::sin(2 * pi * chord[n] * t);
        out[i] = static_cast<std::int16_t>(std::lround(v / 3 * envelope * 0.3 * 32767));
    }
    return out;
}

}  // namespace

MORVEL_DEMO_CONTENT(story_scenarios) {
    using demo::Road;
    const char* area = "story_scenarios";

    content.Add(Road::Loose, "chara/st_haruka.voz", MakeCharacter(0xD06080, 0x603020, "HARUKA"));
    content.Add(Road::Loose, "chara/st_kana.voz", MakeCharacter(0x4080D0, 0x202020, "KANA"));
    content.Add(Road::Loose, "chara/st_mio.voz", MakeCharacter(0x60B060, 0xC0A040, "MIO"));
    content.List("cfg/chara_list.txt").Set(0, "chara\\st_haruka.voz\tハルカ", area);
    content.List("cfg/chara_list.txt").Set(1, "chara\\st_kana.voz\tカナ", area);
    content.List("cfg/chara_list.txt").Set(2, "chara\\st_mio.voz\tミオ", area);

    content.Add(Road::Packed, "bg/bg_park.bmp", demo::ParkPicture());
    content.Add(Road::Packed, "bg/bg_river.bmp", demo::RiverPicture());
    content.Add(Road::Packed, "bg/bg_hill.bmp", demo::HillPicture());
    // Its name holds a CG name, so showing it marks that CG as seen.
    content.Add(Road::Packed, "bg/ev_cg_n001.bmp", demo::EventPicture());
    content.List("cfg/bg_list.txt").Set(2, "bg\\bg_park.bmp\t公園", area);
    content.List("cfg/bg_list.txt").Set(3, "bg\\ev_cg_n001.bmp\tイベント", area);
    // The endings' CGs: one more of the event's group, one of the next
    // group (the extras write these pictures for the CG viewer).
    content.List("cfg/bg_list.txt").Set(4, "res\\bg\\cg_n002.bmp\t川辺", area);
    content.List("cfg/bg_list.txt").Set(5, "res\\bg\\cg_n003.bmp\t夕日", area);
    content.List("cfg/bg_list.txt").Set(6, "bg\\bg_river.bmp\t川", area);
    content.List("cfg/bg_list.txt").Set(7, "bg\\bg_hill.bmp\t丘", area);

    content.Add(Road::Loose, "snd/se/se_step.wav", demo::MakeTone({330.0, 495.0}, 0.3, 0.4));
    content.Add(Road::Loose, "snd/se/se_bell.wav", demo::MakeTone({1318.5, 1975.5}, 0.6, 0.4));
    content.Add(Road::Loose, "snd/bgm/bgm_park.ogg", demo::EncodeOgg(MakeParkMusic(), kParkMusicRate));
    content.List("cfg/se_list.txt").Set(2, "snd\\se\\se_step.wav\t足音", area);
    content.List("cfg/se_list.txt").Set(3, "snd\\se\\se_bell.wav\t鐘", area);
    content.List("cfg/bgm_list.txt").Set(1, "snd\\bgm\\bgm_park.ogg\t公園", area);

    content.Add(Road::Packed, "interface/popup_memo.bmp", demo::LabelledBox(120, 80, 0xF0E0A0, 0x402000, "MEMO").Bmp());
    content.List("cfg/popupimage_list.txt").Set(0, "interface\\popup_memo.bmp\tメモ", area);
    content.List("cfg/popuptext_list.txt").Set(0, "小さなメモ", area);
    content.List("cfg/popupname_list.txt").Set(0, "ハルカ", area);
    content.List("cfg/popupname_list.txt").Set(1, "カナ", area);
    content.List("cfg/popupname_list.txt").Set(2, "ミオ", area);

    // The choice buttons: each choice takes three pictures in a row of the
    // list, the one its case names and the two after it, which the button
    // shows under the pointer and pressed; so the cases name 0, 3 and 6.
    const struct {
        const char* file;
        const char* label;
        const char* note;
        std::uint32_t fills[3];
    } choices[] = {
        {"select_river", "TO THE RIVER", "川へ", {0x305080, 0x4878B8, 0xB07830}},
        {"select_hill", "TO THE HILL", "丘へ", {0x508030, 0x70B048, 0xB07830}},
        {"select_home", "GO HOME", "帰る", {0x804030, 0xB06048, 0xB07830}},
    };
    int picture = 0;
    for (const auto& choice : choices) {
        for (int look = 0; look < 3; ++look, ++picture) {
            const std::string name = std::string(choice.file) + "_" + std::to_string(look) + ".bmp";
            content.Add(Road::Packed, "interface/" + name,
                        demo::LabelledBox(320, 40, choice.fills[look], 0xFFFFFF, choice.label).Bmp());
            content.List("cfg/selectbutton_list.txt").Set(picture, "interface\\" + name + "\t" + choice.note, area);
        }
    }

    // The start of the story (the layout's "#start_scene"): the room, three
    // friends, an earthquake, the dark, and a jump to the park.
    content.Add(
        Road::Loose, "scenario/demo_start.html",
        demo::MakeText({
            Head("はじまり").c_str(),
            "<!-- デモの物語：朝の部屋から公園へ -->",
            "<Scene 第一話, 朝><BGMPLAY 0><BGCG 1><flatin>",
            "<P align=\"center\"><FONT size=\"1\" color=\"#FFE080\">モーベル・デモ</FONT></P>",
            "<B>朝</B>の光が、カーテンのすきまから部屋に差しこんでいる。<HR>",
            "<StandCharaIn 0, 1, 12><NameString 0><NamePlate 0><FaceMark 0><SEPLAY 2><VOICE ha_0001 />",
            "「おはよう！　今日はよく晴<ruby><rb 5>は</rb></ruby>れたね」<HR>",
            "<StandCharaIn 1, 0><NameString 1><SEPLAY 3, -2, 20>",
            "<IndentForBracket "
            "1>「ハルカ、おそいよ。鐘が二回鳴ったら出発って、きのう約束したでしょう？　もう待ちくたびれちゃった」<HR>",
            "<StandCharaIn 2, 2, 3><SEPLAY 2, 1><GAMEOPTION 0, 1><SetReadPosition 4><NameString -1>",
            "足音がして、ミオが部屋に入ってきた。<HR>",
            "<SESTOP 2><NameString 2><love1up 0, 3><love2up 0, 2><love3up 1, 5><love1up 1, 2><love1down 1, 1>",
            "「ふたりとも、朝から元気だね。<FONT face=\"ＭＳ 明朝\" size=\"-1\">……わたしは眠いけど</FONT>」<HR>",
            "<SetReadPosition 0><StandCharaIn 2, 0, 7><StandCharaOut 2><TextSize 24>",
            "<TextIn 0, 400, 40, 54><BMPIn 0, 460, 100, 3><NameString -1>",
            "ミオとカナが入れかわった。机の上に、小さなメモが置いてある。<HR>",
            "<TextOut 0, 54><BMPOut 0, 3><StandCharaOut 1, 12><EFFECTON 0><EFFECTCHANGE 8, 0, 255, 5>",
            "<EFFECTBG 8, 1><SEPLAY 3>",
            "<P align=\"right\"><I>ゴゴゴ……</I></P>地面がゆれた！<HR>",
            "<EFFECTOFF 8><BGMFADEOUT><BGMSTOP><BGCG 0, 54><SEALLSTOP>",
            "あたりが、すうっと暗くなった。<HR>",
            "<BGCG 3, 12><BGMFADEPLAY 1><StandCharaIn 0, 1, 12><NameString 0>",
            "<selectflag 70,1,demo_park,0 ><flagset 70, 1>",
            "<Middle>気がつくと、<Top>見たことのない<Bottom>景色が広がっていた。<BR>",
            "&lt;はじまりの庭&gt; &amp; ひとつの道。<HR>",
            "<selectflag 70,1,demo_park,0 ><flagset 71, 1><HR>",
            "</body></html>",
        }));

    // The park: script auto-play over two messages, the affection checks and
    // the choice between the roads (the third choice's condition fails).
    content.Add(
        Road::Loose, "scenario/demo_park.html",
        demo::MakeText({
            Head("公園").c_str(),
            "<BGCG 2, 3><BGMPLAY 1><StandCharaIn 0, 1><StandCharaIn 1, 0, 12><NameString 1><VOICE ka_0001 />",
            "「ここは公園みたい。<U>ふしぎ</U>な<S>夢の</S>場所だね」<HR>",
            "<autoplay 60><NameString -1>",
            "ふたりはしばらく、<FONT color=\"#80FF80\">緑の道</FONT>を歩いた。<HR>",
            "風が木の葉をゆらしている。<HR>",
            "<autoplay 0><love2down 0, 1><love3down 1, 2><flagsetcheck 0, 0, 4, 60, 1><flagsetcomp 0, 1, 0, 1, 61, 1>",
            "道が二つに分かれている。<Select 0>右の川の道</Select 0>と、<Select 1>左の丘の道</Select 1>。<HR>",
            "<NameString 0><flatout>",
            "「どっちに行く？」<HR>",
            // The choice is a message of its own: going back to the
            // last choice shows the question again and runs this.
            "<select><case 0,demo_river,0,0><case 3,demo_hill,60,1><case 6,demo_home,61,9></select><HR>",
            "</body></html>",
        }));

    content.Add(Road::Loose, "scenario/demo_river.html",
                demo::MakeText({
                    Head("川").c_str(),
                    "<BGCG 6, 12><StandCharaIn 0, 1><StandCharaIn 1, 0, 12><NameString 1>",
                    "「川の音が聞こえる。<if 1>水がきれいだね<else>水がにごっているね<endif>」<HR>",
                    "<goscene HA1-1-01-01><HR>",
                    "</body></html>",
                }));

    content.Add(Road::Loose, "scenario/demo_hill.html",
                demo::MakeText({
                    Head("丘").c_str(),
                    "<BGCG 7, 12><StandCharaIn 1, 0, 12><NameString 1>",
                    "「丘の上から、町が<FONT size=\"1\">ぜんぶ</FONT>見える！」<HR>",
                    "<goscene H06-2-01-04><HR>",
                    "</body></html>",
                }));

    // The two endings. A scenario's name is what marks it: each ending's
    // name holds the name of a recollection (and of a memory), so reading it
    // unlocks them; its picture is a CG, its music a track of the music
    // room, and game variable 83 names the ending the staff roll marks.
    // By the river: ending 3, a plain one (the roll plays its own music).
    std::vector<std::string> river = {Head("川のおわり"), "<flagset 83, 3>"};
    for (const std::string& line : demo::RiverEndingPages()) river.push_back(line);
    river.push_back("<BGMPLAY 0, 0><P align=\"center\">おしまい　―川の道―</P><HR>");
    river.push_back("</body></html>");
    content.Add(Road::Loose, "scenario/HA1-1-01-01.html", demo::MakeText(river));
    // Over the hill: ending 6, Kana's own, with her skit under the staff
    // roll and her epilogue after it.
    std::vector<std::string> hill = {Head("丘のおわり"), "<flagset 83, 6>"};
    for (const std::string& line : demo::HillEndingPages()) hill.push_back(line);
    hill.push_back(demo::kHillEndingLeave);
    hill.push_back("<P align=\"center\">おしまい　―丘の道―</P><HR>");
    hill.push_back("</body></html>");
    content.Add(Road::Loose, "scenario/H06-2-01-04.html", demo::MakeText(hill));
}

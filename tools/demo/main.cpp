// morvel-demo: writes the demo content the game runs on when no other
// content is at hand. Everything is made here from nothing: pictures are
// drawn, tones are synthesised, texts are Shift-JIS with CR LF lines.
//
//   morvel-demo LOOSE_DIR PACK_SOURCE_DIR
//
// LOOSE_DIR receives the files the game reads loose (configuration and list
// files, tones). PACK_SOURCE_DIR receives folders meant to be packed into
// archives beside them by morvel-pack ("interface" -> interface.dat, "bg" ->
// bg.dat), so the game reads its data through both roads.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "flat_jpeg.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutText(Bytes& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

bool WriteFile(const fs::path& path, const Bytes& data) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

// A 24-bit bottom-up BMP of width x height from a pixel function giving 0xRRGGBB.
template <class Pixel>
Bytes MakeBmp(int width, int height, Pixel pixel) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    Bytes out;
    PutText(out, "BM");
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
            written += 3;
        }
        for (; written < stride; ++written) out.push_back(0);
    }
    return out;
}

// The arrow cursor. A loaded picture takes the colour of its top-left pixel
// as its colour key, so the arrow starts one column in and leaves that pixel
// black (0); the outline is a dark grey that stays non-zero at 16 bits per
// pixel and so is drawn.
Bytes MakeCursor() {
    static const char* const kArrow[] = {
        " X",           " XX",          " X.X",         " X..X",        " X...X",        " X....X",
        " X.....X",     " X......X",    " X.......X",   " X........X",  " X.........X",  " X......XXXXX",
        " X...X..X",    " X..XX..X",    " X.X  X..X",   " XX   X..X",   " X     X..X",   "       X..X",
        "        X..X", "        XXX",
    };
    constexpr int kRows = sizeof kArrow / sizeof kArrow[0];
    return MakeBmp(32, 32, [](int x, int y) -> std::uint32_t {
        if (y >= kRows) return 0;
        const std::string row = kArrow[y];
        if (x >= static_cast<int>(row.size())) return 0;
        if (row[x] == 'X') return 0x202020;
        if (row[x] == '.') return 0xFFFFFF;
        return 0;
    });
}

// A background: a vertical gradient between two colours with a band of
// lighter squares, so a picture on screen is told apart at a glance.
Bytes MakeBackground(std::uint32_t top, std::uint32_t bottom) {
    return MakeBmp(640, 480, [=](int x, int y) -> std::uint32_t {
        std::uint32_t rgb = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>((top >> shift) & 0xFF);
            const int b = static_cast<int>((bottom >> shift) & 0xFF);
            int c = a + (b - a) * y / 479;
            if (y >= 200 && y < 280 && (x / 40) % 2 == 0) c = std::min(255, c + 64);
            rgb |= static_cast<std::uint32_t>(c) << shift;
        }
        return rgb;
    });
}

// The logo screen: a plain dark background, and a logo panel of 256 x 96
// (drawn at 192, 192): a gold plate with a dark red disc on the left and
// three dark bars on the right. Colours whose channels are multiples of 0x20
// come through 16-bit screens unchanged.
Bytes MakeLogoBackground() { return MakeBmp(640, 480, [](int, int) -> std::uint32_t { return 0x202040; }); }

Bytes MakeLogo() {
    return MakeBmp(256, 96, [](int x, int y) -> std::uint32_t {
        const int dx = x - 48, dy = y - 48;
        if (dx * dx + dy * dy <= 32 * 32) return 0x802020;
        if (x >= 104 && x < 240 && (y - 24) % 20 < 8 && y >= 24 && y < 80) return 0x402000;
        return 0xC0A060;
    });
}

// The warning screen: black, with an amber frame around a dark panel that
// holds an amber exclamation mark.
Bytes MakeWarning() {
    return MakeBmp(640, 480, [](int x, int y) -> std::uint32_t {
        const bool inPanel = x >= 80 && x < 560 && y >= 120 && y < 360;
        if (!inPanel) return 0x000000;
        const bool inside = x >= 88 && x < 552 && y >= 128 && y < 352;
        if (!inside) return 0xE0A000;
        const bool mark = x >= 308 && x < 332 && ((y >= 160 && y < 280) || (y >= 296 && y < 320));
        return mark ? 0xE0A000 : 0x402000;
    });
}

// A mono 16-bit PCM WAV of a few sine partials with a short fade at both ends.
Bytes MakeTone(std::vector<double> frequencies, double seconds, double level) {
    constexpr std::uint32_t kRate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t fade = kRate / 50;
    Bytes out;
    PutText(out, "RIFF");
    Put32(out, 36 + frames * 2);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, frames * 2);
    const double pi = std::acos(-1.0);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : frequencies) v += std::sin(2 * pi * f * i / kRate);
        v *= level / static_cast<double>(frequencies.size());
        if (i < fade) v *= static_cast<double>(i) / fade;
        if (frames - i < fade) v *= static_cast<double>(frames - i) / fade;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

// Text the game reads: the literal is Shift-JIS (the build converts it) and
// every line ends in CR LF.
Bytes MakeText(std::initializer_list<const char*> lines) {
    Bytes out;
    for (const char* line : lines) {
        PutText(out, line);
        PutText(out, "\r\n");
    }
    return out;
}

// The talk test's picture: a dusk gradient in blocks, with a dark panel
// where the text is laid over it. It is drawn with its colour key, the
// colour of its top-left pixel, so that corner block is a green of its own.
Bytes MakeTalkPicture() {
    return MakeFlatBlockJpeg(640, 480, [](int bx, int by) -> std::uint32_t {
        if (bx == 0 && by == 0) return 0x00FF00;
        if (by >= 46 && by < 59 && bx >= 14 && bx < 76) return 0x181828;
        const int t = by * 255 / 59;
        return static_cast<std::uint32_t>(0x30 + t / 3) << 16 | static_cast<std::uint32_t>(0x40 + t / 4) << 8 |
               static_cast<std::uint32_t>(0xA0 - t / 3);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: morvel-demo LOOSE_DIR PACK_SOURCE_DIR\n", stderr);
        return 2;
    }
    const fs::path loose = argv[1];
    const fs::path packed = argv[2];

    struct Output {
        fs::path path;
        Bytes data;
    };
    const std::vector<Output> outputs = {
        {packed / "interface" / "cursor.bmp", MakeCursor()},
        {packed / "interface" / "rogo" / "rogo_back.bmp", MakeLogoBackground()},
        {packed / "interface" / "rogo" / "rogo.bmp", MakeLogo()},
        {packed / "interface" / "keikoku" / "keikoku.bmp", MakeWarning()},
        {packed / "bg" / "bg_title.bmp", MakeBackground(0x203060, 0x8090D0)},
        {packed / "bg" / "bg_room.bmp", MakeBackground(0x604020, 0xD0B090)},
        {loose / "snd" / "se" / "se_click.wav", MakeTone({880.0}, 0.12, 0.5)},
        {loose / "snd" / "se" / "se_select.wav", MakeTone({660.0, 990.0}, 0.25, 0.5)},
        {loose / "snd" / "bgm" / "bgm_title.wav", MakeTone({220.0, 277.18, 329.63}, 4.0, 0.3)},
        {loose / "cfg" / "layout_define.txt",
         MakeText({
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
             "#backlog_color \"#8080FF\"",
             "#start_scene \"demo_start\"",
         })},
        {loose / "cfg" / "bg_list.txt", MakeText({"// 背景", "bg\\bg_title.bmp\tタイトル", "bg\\bg_room.bmp\t部屋"})},
        {loose / "cfg" / "se_list.txt",
         MakeText({"// 効果音", "snd\\se\\se_click.wav\tクリック", "snd\\se\\se_select.wav\t選択"})},
        {loose / "cfg" / "bgm_list.txt", MakeText({"// ＢＧＭ", "snd\\bgm\\bgm_title.wav\tタイトル"})},
        // The text-layout test scene's picture and text.
        {loose / "data" / "Talk.jpg", MakeTalkPicture()},
        {loose / "data" / "out.html",
         MakeText({"テキスト表示のテストです。<BR>スペースで同じ文を、エンターで最初の文を組み直します。<HR>",
                   "二番目の文です。この画面では表示されません。<HR>"})},
    };
    for (const Output& output : outputs) {
        if (!WriteFile(output.path, output.data)) {
            std::fprintf(stderr, "morvel-demo: cannot write %s\n", output.path.c_str());
            return 1;
        }
    }
    return 0;
}

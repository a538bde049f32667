// The opening demo: 45 slides in three rounds of fifteen (each a flat
// colour with its number, so the show's order can be followed), the logo's
// animation, the product logo, the last background and the click prompt.
// They lie loose: their names are longer than the archives hold. Kept
// small, since the folder is installed with the game.
// "cfg/opening_define.txt" gives each of pictures 0..43 36 ticks (thirtieths
// of a second) and starts the whitening with picture 40.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_canvas.h"
#include "demo_content.h"

namespace {

using demo::Canvas;

// The slide stems the opening reads, fifteen per round.
constexpr const char* kStems[15] = {"kaiwa_s", "kaiwa_y", "kaiwa_m", "kaiwa_f", "ibnt_s", "ibnt_y", "ibnt_m", "ibnt_f",
                                    "imeji_s", "imeji_y", "imeji_m", "imeji_f", "otki1_", "otko2_", "suzuka_"};

}  // namespace

MORVEL_DEMO_CONTENT(opening) {
    using demo::Road;
    // Host file names are UTF-8 (the pack tool stores them as Shift-JIS);
    // a u8 literal keeps these bytes whatever the execution character set.
    const std::u8string utf8Folder = u8"interface/opening/オープニング用仮素材BG/";
    const std::string folder(utf8Folder.begin(), utf8Folder.end());
    for (int k = 0; k < 45; ++k) {
        const std::uint32_t colour = 0x203040u + static_cast<std::uint32_t>((k * 37) % 160) * 0x010101u / 2;
        Canvas slide(160, 120, colour);
        slide.Frame(0, 0, 160, 120, 0xE0E0E0, 2);
        slide.TextCentered(0, 0, 160, 120, "SLIDE " + std::to_string(k + 1), 0xFFFFFF, 2);
        char round[12];  // room for any int, as -O1 and up check the bound
        std::snprintf(round, sizeof round, "%02d", k / 15 + 1);
        content.Add(Road::Loose, folder + kStems[k % 15] + round + ".bmp", slide.Bmp());
    }
    for (int n = 1; n <= 28; ++n) {
        Canvas frame(190, 60, 0xFFFFFF);
        const int lit = n * 190 / 28;
        frame.Fill(0, 44, lit, 10, 0xC0A060);
        frame.TextCentered(0, 0, 190, 44, "MORVEL", 0x302050, 4);
        char name[64];
        std::snprintf(name, sizeof name, "interface/opening/renzoku_anime/rogo%02d.bmp", n);
        content.Add(Road::Loose, name, frame.Bmp());
    }
    content.Add(Road::Loose, "interface/opening/morvel_rogo.bmp",
                demo::LabelledBox(380, 120, 0xFFFFF0, 0x302050, "MORVEL", 6).Bmp());
    Canvas back(640, 480);
    back.Gradient(0, 0, 640, 480, 0xFFFFFF, 0xD0D8F0);
    content.Add(Road::Loose, "interface/opening/open_back.bmp", back.Bmp());
    std::vector<std::string> timing(44, "36");
    timing.push_back("40");
    content.Add(Road::Loose, "cfg/opening_define.txt", demo::MakeText(timing));
    content.Add(Road::Loose, "interface/opening/click.bmp",
                demo::LabelledBox(224, 32, 0x202040, 0xFFFFFF, "CLICK TO START").Bmp());
}

// What the game shows before the title: the cursor, the logo and the warning.

#include <algorithm>
#include <string>

#include "demo_content.h"

namespace {

using demo::Bytes;
using demo::MakeBmp;

// The arrow cursor. The cursor is keyed by its top-left pixel, so the arrow
// starts one column in and leaves that pixel black (0); the outline is a dark
// grey that stays non-zero at 16 bits per pixel and so is drawn.
Bytes MakeCursor() {
    static const char* const kArrow[] = {
        " X",         " XX",        " X.X",        " X..X",        " X...X",        " X....X",     " X.....X",
        " X......X",  " X.......X", " X........X", " X.........X", " X......XXXXX", " X...X..X",   " X..XX..X",
        " X.X  X..X", " XX   X..X", " X     X..X", "       X..X",  "        X..X",  "        XXX",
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

// The logo screen: a plain dark background, and a logo panel of 256 x 96
// (drawn at 192, 192): a gold plate with a dark red disc on the left and
// three dark bars on the right. Colours whose channels are multiples of 0x20
// come through 16-bit screens unchanged.
Bytes MakeLogoBackground() {
    return MakeBmp(640, 480, [](int, int) -> std::uint32_t { return 0x202040; });
}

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

}  // namespace

MORVEL_DEMO_CONTENT(boot) {
    using demo::Road;
    content.Add(Road::Packed, "interface/cursor.bmp", MakeCursor());
    content.Add(Road::Packed, "interface/rogo/rogo_back.bmp", MakeLogoBackground());
    content.Add(Road::Packed, "interface/rogo/rogo.bmp", MakeLogo());
    content.Add(Road::Packed, "interface/keikoku/keikoku.bmp", MakeWarning());
}

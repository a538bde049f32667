// The title screen: its background, the logo (a picture with alpha in the
// system's own format), the notice in the corner and the six rows of buttons
// (start, continue, settings, memories, extras, quit), each in four looks:
// normal, pressed, lit and disabled. Memories and extras carry a mark once an
// ending was seen: their third and fourth looks are the lit and the pressed
// look with a gold diamond at the right end, which the title shows in place
// of the normal and the pressed look while the mark is on.

#include <cstdint>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"

namespace {

using demo::Bytes;
using demo::Canvas;

// A picture in the system's own format with alpha: header ("voz", width,
// height, raw, unpacked and stored sizes), then B, G, R, A rows from the top.
// Pixels of the key colour (pure black) are transparent.
Bytes MakeVoz(const Canvas& canvas) {
    Bytes out;
    const auto width = static_cast<std::uint32_t>(canvas.Width());
    const auto height = static_cast<std::uint32_t>(canvas.Height());
    const std::uint32_t size = width * height * 4;
    for (std::uint32_t word : {0x00616779u, width, height, 0u, size, size}) demo::Put32(out, word);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const std::uint32_t rgb = canvas.At(x, y);
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
            out.push_back(rgb == 0 ? 0 : 255);
        }
    }
    return out;
}

Canvas TitleLogo() {
    Canvas logo(404, 120, 0x000000);
    logo.Fill(10, 20, 384, 80, 0x302050);
    logo.Frame(10, 20, 384, 80, 0xE0C080, 3);
    logo.TextCentered(10, 20, 384, 80, "MORVEL", 0xF0E0A0, 6);
    logo.TextCentered(0, 100, 404, 20, "A DEMO STORY", 0xE0C080, 2);
    return logo;
}

struct Row {
    int picture;
    const char* label;
    bool markable;
};
constexpr Row kRows[] = {{100, "START", false},   {104, "CONTINUE", false}, {108, "SETTINGS", false},
                         {112, "MEMORIES", true}, {116, "EXTRAS", true},    {120, "QUIT", false}};

constexpr std::uint32_t kMarkColour = 0xFFD040;
// The diamond's left end in the row's picture.
constexpr int kMarkLeft = 115;

// The mark: a diamond 11 pixels across, centred at (cx, cy).
void DrawMark(Canvas& canvas, int cx, int cy) {
    for (int dy = -5; dy <= 5; ++dy) {
        const int half = 5 - (dy < 0 ? -dy : dy);
        canvas.Fill(cx - half, cy + dy, 2 * half + 1, 1, kMarkColour);
    }
}

}  // namespace

MORVEL_DEMO_CONTENT(title) {
    using demo::Road;
    const char* area = "title";
    Canvas background(640, 480);
    background.Gradient(0, 0, 640, 480, 0x402860, 0xC08060);
    for (int x = 0; x < 640; x += 64) background.Fill(x, 300, 32, 180, 0x503870);
    content.Add(Road::Loose, "res/bg/b_06m.bmp", background.Bmp());
    content.Add(Road::Packed, "interface/title/title_rogo.voz", MakeVoz(TitleLogo()));
    // The notice is drawn with its colour key, the colour of its top-left
    // pixel: a black edge round the plate, used nowhere on it.
    Canvas notice(146, 26, 0x000000);
    notice.Paste(1, 1, demo::LabelledBox(144, 24, 0x302848, 0xE0E0E0, "(C) MORVEL", 1));
    content.Add(Road::Packed, "interface/title/hyouki.bmp", notice.Bmp());

    const std::uint32_t fills[4] = {0x284878, 0x4878C0, 0x5890E0, 0x505058};
    const std::uint32_t inks[4] = {0xF0F0F0, 0xFFFFFF, 0xFFFF80, 0x909090};
    for (const Row& row : kRows) {
        for (int look = 0; look < 4; ++look) {
            const std::string name =
                "interface/title/row" + std::to_string(row.picture) + "_" + std::to_string(look) + ".bmp";
            // A markable row's fourth look is the marked one under the
            // pointer: the pressed colours, not the disabled ones.
            const int colours = row.markable && look == 3 ? 1 : look;
            const bool marked = row.markable && look >= 2;
            // A marked label moves left, clear of the diamond.
            Canvas box = demo::LabelledBox(128, 32, fills[colours], inks[colours], marked ? "" : row.label);
            if (marked) {
                box.TextCentered(0, 0, kMarkLeft, 32, row.label, inks[colours], 2);
                DrawMark(box, 120, 16);
            }
            content.Add(Road::Packed, name, box.Bmp());
            std::string line = name;
            for (char& c : line) {
                if (c == '/') c = '\\';
            }
            content.List("cfg/button_list.txt").Set(row.picture + look, line, area);
        }
    }
}

#include "story_pictures.h"

#include <algorithm>
#include <string>

#include "demo_canvas.h"

namespace demo {

namespace {

void DrawPictureName(Canvas& canvas, const std::string& name) {
    canvas.Text(canvas.Width() - 16 - Canvas::TextWidth(name, 2), 16, name, 0xFFFFFF, 2);
}

// A CG's name, in the bottom-right corner of the picture above the message
// window: the CG viewer's buttons lie along the top and higher up the right,
// and the characters who stand over the endings' CGs on the left and in the
// middle.
void DrawCgName(Canvas& canvas, const std::string& name) {
    canvas.Text(canvas.Width() - 16 - Canvas::TextWidth(name, 2), 367 - 16 - Canvas::TextHeight(2), name, 0xFFFFFF, 2);
}

void Disc(Canvas& canvas, int cx, int cy, int radius, std::uint32_t rgb) {
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, canvas.Height() - 1); ++y)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, canvas.Width() - 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) canvas.Set(x, y, rgb);
}

// A fish seen from the side: its body and its tail, heading left.
void Fish(Canvas& canvas, int x, int y, std::uint32_t rgb) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -10; dx <= 10; ++dx)
            if (dx * dx * 16 + dy * dy * 100 <= 1600) canvas.Set(x + dx, y + dy, rgb);
    for (int dx = 0; dx < 7; ++dx) canvas.Fill(x + 10 + dx, y - dx / 2 - 1, 1, dx + 2, rgb);
}

}  // namespace

Bytes ParkPicture() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 300, 0x4080E0, 0xA0D0F0);
    canvas.Fill(0, 300, 640, 180, 0x306020);
    DrawPictureName(canvas, "PARK");
    return canvas.Bmp();
}

// A far bank under the sky, the water with its ripples and the near bank of
// sand.
Bytes RiverPicture() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 220, 0x5C94D8, 0xC8E0F0);
    canvas.Fill(0, 220, 640, 40, 0x3C6A30);
    canvas.Gradient(0, 260, 640, 150, 0x3878B0, 0x205888);
    for (int y = 272; y < 404; y += 14)
        for (int x = (y * 37) % 90; x < 640; x += 90) canvas.Fill(x, y, 36, 2, 0x78B0D8);
    canvas.Fill(0, 410, 640, 70, 0xC8B080);
    DrawPictureName(canvas, "RIVER");
    return canvas.Bmp();
}

// The hill's green slope under a sky turning to evening, the town small and
// far below the crest.
Bytes HillPicture() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 330, 0x4070B0, 0xF0C890);
    for (int x = 0; x < 640; x += 22) {
        const int roof = 300 - (x * 13) % 24;
        canvas.Fill(x, roof, 16, 330 - roof, 0x505870);
    }
    for (int x = 0; x < 640; ++x) {
        const int dx = x - 200;
        const int crest = std::min(250 + dx * dx / 400, 480);
        canvas.Fill(x, crest, 1, 480 - crest, 0x4C8A38);
    }
    DrawPictureName(canvas, "HILL");
    return canvas.Bmp();
}

Bytes EventPicture() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 480, 0x102040, 0x406080);
    Disc(canvas, 320, 200, 120, 0xE0E0C0);
    DrawCgName(canvas, "EVENT");
    return canvas.Bmp();
}

// The evening sky over the far bank and its mirror in the water, and the
// small fish Haruka points at.
Bytes RiversideCg() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 190, 0xC86858, 0xF0B888);
    for (int x = 0; x < 640; x += 40) Disc(canvas, x + 20, 196, 18 + (x * 7) % 10, 0x3A4A2A);
    canvas.Fill(0, 196, 640, 24, 0x3A4A2A);
    canvas.Gradient(0, 220, 640, 260, 0x4A6A90, 0x18283C);
    for (int y = 232; y < 330; y += 12)
        for (int x = (y * 53) % 110; x < 640; x += 110) canvas.Fill(x, y, 48 - (y - 232) / 4, 2, 0xD89870);
    Fish(canvas, 150, 300, 0x98B0C0);
    Fish(canvas, 190, 322, 0x98B0C0);
    Fish(canvas, 452, 286, 0x98B0C0);
    DrawCgName(canvas, "RIVERSIDE");
    return canvas.Bmp();
}

// The sun low behind the town, the sky red, the hill dark in front.
Bytes SunsetCg() {
    Canvas canvas(640, 480);
    canvas.Gradient(0, 0, 640, 280, 0x582048, 0xF08848);
    Disc(canvas, 430, 250, 64, 0xFFD070);
    for (int x = 0; x < 640; x += 26) {
        const int roof = 236 + (x * 17) % 36;
        canvas.Fill(x, roof, 20, 290 - roof, 0x3A1830);
    }
    canvas.Fill(0, 290, 640, 190, 0x2A1020);
    for (int x = 0; x < 640; ++x) {
        const int crest = std::min(330 + (x - 100) * (x - 100) / 900, 480);
        canvas.Fill(x, crest, 1, 480 - crest, 0x1A2A18);
    }
    DrawCgName(canvas, "SUNSET");
    return canvas.Bmp();
}

}  // namespace demo

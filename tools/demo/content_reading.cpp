// What the story screens read besides the story itself: the six window
// buttons of the reading row (speed, auto, skip, back, window, choice) in
// their four looks and the speed button's pictures, their highlights, the
// cinema hall, the film picture and the film strip's frames.

#include <cstdint>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "row_places.h"

namespace {

using demo::Canvas;

// The system lists are keyed with pure green.
constexpr std::uint32_t kKey = 0x00FF00;
// The frame of the window button under the pointer.
constexpr std::uint32_t kPointedFrame = 0xFFE060;

// The cinema hall's screen, (left, top) to (right, bottom).
struct Area {
    int left, top, right, bottom;
};
constexpr Area kCinemaScreen{48, 40, 592, 330};

struct Button {
    int picture;
    const char* label;
};
// The speed button's pictures (44 high, 48 normal, 52 low, 40 all at once),
// then auto-play, skip, review of earlier pages, the picture area (72 while
// the picture fills the screen, 68 while it keeps to its band) and back to
// the last choice.
constexpr Button kButtons[] = {{40, "INSTANT"}, {44, "FAST"},   {48, "NORMAL"}, {52, "SLOW"}, {56, "AUTO"},
                               {60, "SKIP"},    {64, "REVIEW"}, {68, "WINDOW"}, {72, "FULL"}, {76, "CHOICE"}};

std::string ListName(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

}  // namespace

MORVEL_DEMO_CONTENT(reading) {
    using demo::Road;
    const char* area = "reading";
    const std::uint32_t fills[4] = {0x304050, 0x5070A0, 0x6090C0, 0x404040};
    const std::uint32_t inks[4] = {0xE0E0E0, 0xFFFFFF, 0xFFFF80, 0x808080};
    // The speed pictures are the TEXT page's buttons too: they mark the
    // chosen speed as the settings pages mark a choice: orange.
    const std::uint32_t speedFills[4] = {0x304050, 0x5070A0, 0xB07830, 0x404040};
    for (const Button& button : kButtons) {
        const bool speed = button.picture < 56;
        for (int look = 0; look < 4; ++look) {
            const std::string name =
                "interface/reading/btn" + std::to_string(button.picture) + "_" + std::to_string(look) + ".bmp";
            Canvas box = demo::LabelledBox(72, 24, (speed ? speedFills : fills)[look], inks[look], button.label, 1);
            // A window button under the pointer is framed, the others not:
            // the message mode lights its whole row when the pointer is on
            // any of them, so the frame comes with the button's own look.
            if (!speed && look == 1) box.Frame(0, 0, 72, 24, kPointedFrame, 2);
            content.Add(Road::Packed, name, demo::PlacedRowPicture(button.picture, box).Bmp());
            content.List("cfg/button_list.txt").Set(button.picture + look, ListName(name), area);
        }
    }
    // The highlights: the message mode draws all six while the pointer is
    // on any window button, so a frame in them would frame the whole row;
    // they are clear, and the pointed button frames itself (look 1 above).
    for (int i = 0; i < 6; ++i) {
        const Canvas highlight(1, 1, kKey);
        const std::string name = "interface/reading/highlight" + std::to_string(i) + ".bmp";
        content.Add(Road::Packed, name, highlight.Bmp());
        content.List("cfg/systembg_list.txt").Set(239 + i, ListName(name), area);
    }

    // The cinema hall, system picture 46. The start menu and the film scenes
    // copy it whole, so its screen is an unlit grey there; the cinema's
    // reading draws it with its alpha, so the story shows through the clear
    // screen. Rows of seats lie along the foot.
    Canvas hall(640, 480);
    hall.Fill(0, 0, 640, 40, 0x601018);
    hall.Fill(0, 330, 640, 150, 0x601018);
    hall.Fill(0, 0, 48, 480, 0x701820);
    hall.Fill(592, 0, 48, 480, 0x701820);
    hall.Gradient(kCinemaScreen.left, kCinemaScreen.top, kCinemaScreen.right - kCinemaScreen.left,
                  kCinemaScreen.bottom - kCinemaScreen.top, 0x34343C, 0x202026);
    for (int row = 0; row < 3; ++row)
        for (int x = 56 + (row % 2) * 16; x + 24 <= 584; x += 32) hall.Fill(x, 350 + row * 40, 24, 22, 0x401010);
    // The sign stands between the screen title's box and the page band's
    // first button, which the start menu shows over the hall's top.
    constexpr int kSignLeft = demo::kTitleX + demo::kTitleBoxOffset + demo::kTitleBoxWidth;
    constexpr int kSignRight = demo::kRowPageBandRights[0] - 96;
    hall.TextCentered(kSignLeft, 8, kSignRight - kSignLeft, 24, "CINEMA", 0xE0C080, 2);
    content.Add(Road::Packed, "interface/reading/cinema_hall.voz", hall.Voz([](int x, int y) {
        return x >= kCinemaScreen.left && x < kCinemaScreen.right && y >= kCinemaScreen.top && y < kCinemaScreen.bottom;
    }));
    content.List("cfg/systembg_list.txt").Set(46, "interface\\reading\\cinema_hall.voz", area);

    // The projector's screen the film enter zooms into.
    Canvas film(640, 480, 0x101010);
    film.Fill(272, 120, 96, 72, 0xF0F0E0);
    film.Frame(264, 112, 112, 88, 0x606060, 4);
    film.TextCentered(0, 400, 640, 40, "NOW SHOWING", 0xC0C0C0, 3);
    content.Add(Road::Packed, "interface/reading/film.bmp", film.Bmp());
    content.List("cfg/systembg_list.txt").Set(47, "interface\\reading\\film.bmp", area);

    // Film strip frames 152..192 (96 x 72), counting down.
    for (int i = 0; i <= 40; ++i) {
        Canvas strip(96, 72, 0xE8E0C8);
        strip.Frame(0, 0, 96, 72, 0x303030, 3);
        strip.TextCentered(0, 0, 96, 72, std::to_string(40 - i), 0x202020, 4);
        const std::string name = "interface/reading/film" + std::to_string(152 + i) + ".bmp";
        content.Add(Road::Packed, name, strip.Bmp());
        content.List("cfg/systembg_list.txt").Set(152 + i, ListName(name), area);
    }
}

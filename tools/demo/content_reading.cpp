// What the story screens read besides the story itself: the six window
// buttons of the reading row (speed, auto, skip, back, window, choice) in
// their four looks and the speed button's pictures, their highlights, the
// cinema hall, the film picture and the film strip's frames.

#include <cstdint>
#include <optional>
#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "row_places.h"

namespace {

using demo::Canvas;

// The system lists are keyed with pure green.
constexpr std::uint32_t kKey = 0x00FF00;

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
    for (const Button& button : kButtons) {
        for (int look = 0; look < 4; ++look) {
            const std::string name =
                "interface/reading/btn" + std::to_string(button.picture) + "_" + std::to_string(look) + ".bmp";
            content.Add(Road::Packed, name,
                        demo::PlacedRowPicture(button.picture,
                                               demo::LabelledBox(72, 24, fills[look], inks[look], button.label, 1))
                            .Bmp());
            content.List("cfg/button_list.txt").Set(button.picture + look, ListName(name), area);
        }
    }
    // Each highlight frames its button from the message mode's highlight
    // place; the speed button has no place of the row, so its highlight is
    // clear rather than a frame round an empty spot.
    for (int i = 0; i < 6; ++i) {
        const std::optional<demo::RowPlace> place =
            demo::kReadingBases[i] < 0 ? std::nullopt : demo::RowPlaceOf(demo::kReadingBases[i], 72);
        Canvas highlight(1, 1, kKey);
        if (place) {
            const int dx = place->left - demo::kReadingHighlights[i].left;
            const int dy = place->top - demo::kReadingHighlights[i].top;
            highlight = Canvas(dx + 72, dy + 24, kKey);
            highlight.Frame(dx, dy, 72, 24, 0xFFE060, 2);
        }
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
    hall.TextCentered(0, 8, 640, 24, "CINEMA", 0xE0C080, 2);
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

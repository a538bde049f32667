#include "row_places.h"

namespace demo {

namespace {

// A place by its right edge and top; buttons are right-aligned to it.
struct Anchor {
    int right;
    int top;
};

constexpr Anchor Column(int slot) { return {kRowColumnRight, kRowColumnTop + slot * kRowSlotPitch}; }
constexpr Anchor PageBand(int i) { return {kRowPageBandRights[i], kRowPageBandTop}; }
constexpr Anchor WindowLeft(int row) { return {kRowWindowLeftRight, kRowWindowTop + row * kRowSlotPitch}; }
constexpr Anchor WindowRight(int row) { return {kRowColumnRight, kRowWindowTop + row * kRowSlotPitch}; }

struct Placed {
    int base;
    Anchor anchor;
};

// Every screen's bases fall in different places; a screen's choices keep
// their order where the shared buttons allow it.
constexpr Placed kPlaces[] = {
    // Back, shared by most screens: the column's slot 8, which is also the
    // window band's right middle row.
    {4, Column(8)},
    // The pages of the grids (and of the CG viewer and the replays).
    {12, PageBand(0)},
    {8, PageBand(1)},
    // The game start, the scenario start and the data screens.
    {268, WindowLeft(0)},
    {272, WindowLeft(1)},
    {276, WindowLeft(2)},
    // The extras menu, the CG gallery and the recollections.
    {312, WindowLeft(0)},
    {316, WindowLeft(1)},
    {320, WindowLeft(2)},
    {324, WindowRight(0)},
    {328, WindowRight(2)},
    // The album, the memories and the skits: the heroines, then the album's
    // other page, the memories' next preview or the skits' stop (which the
    // music room shares).
    {292, WindowLeft(0)},
    {296, WindowLeft(1)},
    {300, WindowLeft(2)},
    {304, WindowRight(0)},
    {360, WindowRight(2)},
    {308, WindowRight(2)},
    {348, WindowRight(2)},
    // The bookmark scene's next heroine (its bookmarks lie in the window).
    {364, Column(4)},
    // Settings tabs and the in-game menu.
    {20, Column(0)},
    {24, Column(1)},
    {28, Column(2)},
    {32, Column(3)},
    {36, Column(4)},
    {80, Column(0)},
    {84, Column(1)},
    {88, Column(2)},
    {92, Column(3)},
    {96, Column(4)},
    // Heroine choices (slot 0 is the hide button's on the event select, the
    // CG viewer and the replays).
    {148, Column(0)},
    {128, Column(1)},
    {132, Column(2)},
    {136, Column(3)},
    {140, Column(4)},
    {144, Column(5)},
    // The music room and the playback screens.
    {336, Column(0)},
    {340, Column(0)},
    {344, Column(1)},
    {352, Column(3)},
    {332, Column(4)},
};

// The reading row in the window band, where the message mode lights the
// buttons up (its highlights follow these places, row_places.h): auto and
// skip in the left column under the name plate, review, picture area and
// choice in the right one. The speed pictures (40..52) are also the settings
// page's own speed buttons, drawn at that page's places, so they stay
// unplaced.
struct Fixed {
    int base;
    RowPlace place;
};
constexpr Fixed kReading[] = {
    {56, {52, 404}},
    {60, {52, 436}},
    {64, {564, 372}},
    {68, {564, 404}},
    {72, {564, 404}},
    {76, {564, 436}},
    // The three bookmarks, in a line at the window's foot under the text's
    // four lines: the memory scene shows them while a memory plays, and
    // there they keep off the picture. The bookmark scene shows them there
    // too, under its help line.
    {368, {kRowFootLeft, kRowFootTop}},
    {372, {kRowFootLeft + kRowFootPitch, kRowFootTop}},
    {376, {kRowFootLeft + 2 * kRowFootPitch, kRowFootTop}},
};

}  // namespace

std::optional<RowPlace> RowPlaceOf(int base, int width) {
    for (const Fixed& fixed : kReading)
        if (fixed.base == base) return fixed.place;
    for (const Placed& placed : kPlaces)
        if (placed.base == base) return RowPlace{placed.anchor.right - width, placed.anchor.top};
    return std::nullopt;
}

Canvas PlacedRowPicture(int base, const Canvas& picture) {
    const std::optional<RowPlace> place = RowPlaceOf(base, picture.Width());
    if (!place) return picture;
    Canvas placed(place->left + picture.Width(), place->top + picture.Height(), kRowKey);
    placed.Paste(place->left, place->top, picture);
    return placed;
}

Canvas ScreenTitlePicture(const std::string& label) {
    Canvas title(kTitleBoxOffset + kTitleBoxWidth, kTitleBoxHeight, kRowKey);
    title.Paste(kTitleBoxOffset, 0, LabelledBox(kTitleBoxWidth, kTitleBoxHeight, 0x203040, 0xE0E0F0, label));
    return title;
}

}  // namespace demo

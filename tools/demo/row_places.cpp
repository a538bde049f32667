#include "row_places.h"

namespace demo {

namespace {

struct Slot {
    int base;
    int slot;
};

// Every screen's bases fall in different slots; a screen's choices keep
// their order down the column where the shared buttons allow it.
constexpr Slot kColumn[] = {
    // The game start, the scenario start, the data screens and bookmarks.
    {268, 0}, {272, 1}, {276, 2}, {368, 1}, {372, 2}, {376, 3}, {364, 4},
    // Page buttons and back, shared by most screens.
    {12, 5}, {8, 6}, {4, 8},
    // Settings tabs and the in-game menu.
    {20, 0}, {24, 1}, {28, 2}, {32, 3}, {36, 4}, {80, 0}, {84, 1}, {88, 2}, {92, 3}, {96, 4},
    // Heroine choices (slot 0 is the hide button's on the event select).
    {148, 0}, {128, 1}, {132, 2}, {136, 3}, {140, 4}, {144, 5},
    // The extras menu, the memories, the album and the skits.
    {312, 0}, {316, 1}, {320, 2}, {324, 3}, {328, 4},
    {292, 0}, {296, 1}, {300, 2}, {304, 3}, {308, 4}, {360, 4},
    // The music room and the playback screens.
    {336, 0}, {340, 0}, {344, 1}, {352, 3}, {348, 5}, {332, 4},
};

// The reading row round the message window, where the message mode lights
// the buttons up: auto, skip on the left below the speed button's place,
// back, window, choice on the right. The speed pictures (40..52) are also the
// settings page's own speed buttons and stay unplaced.
struct Fixed {
    int base;
    RowPlace place;
};
constexpr Fixed kReading[] = {
    {56, {52, 394}}, {60, {52, 431}}, {64, {564, 357}}, {68, {564, 394}}, {72, {564, 394}}, {76, {564, 431}},
};

}  // namespace

std::optional<RowPlace> RowPlaceOf(int base, int width) {
    for (const Fixed& fixed : kReading)
        if (fixed.base == base) return fixed.place;
    for (const Slot& slot : kColumn)
        if (slot.base == base) return RowPlace{kRowColumnRight - width, kRowColumnTop + slot.slot * kRowSlotPitch};
    return std::nullopt;
}

Canvas PlacedRowPicture(int base, const Canvas& picture) {
    const std::optional<RowPlace> place = RowPlaceOf(base, picture.Width());
    if (!place) return picture;
    Canvas placed(place->left + picture.Width(), place->top + picture.Height(), kRowKey);
    placed.Paste(place->left, place->top, picture);
    return placed;
}

}  // namespace demo

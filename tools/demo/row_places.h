#pragma once
// Where the pictures of the six-button row lie on the screen. The row's six
// buttons all have their frame at (0, 0); each picture is keyed with pure
// green and carries its own place (it runs from (0, 0) to its button's
// lower-right corner, green everywhere but on the button), and the buttons
// are hit by their pictures' pixels. A picture base names one button in
// every screen that shows it, so its place is the same on all of them.
//
// The menu-type screens put their buttons in one column of slots at the
// right edge: slots 0..4 the screen's own choices, 8 back (below the reading
// row's top right button, which the memory scene shows beside it). The
// screens with a grid of cells across the whole width (the data screens, the
// CG gallery, the recollections and the album) keep theirs off the grid:
// the page buttons in the band above it, right of the screen title, and the
// other choices in the window band below it, three rows at the left of the
// help line and three at its right, back in the right one's middle row,
// which is the column's slot 8. The pictures those screens share with others
// take the same places there. The reading row lies round the message window,
// on the places the message mode lights up.

#include <cstdint>
#include <optional>
#include <string>

#include "demo_canvas.h"

namespace demo {

// The list's key colour.
inline constexpr std::uint32_t kRowKey = 0x00FF00;

// The column's geometry: slot k's top is kRowColumnTop + k * kRowSlotPitch; a
// button is right-aligned to kRowColumnRight.
inline constexpr int kRowColumnRight = 632;
inline constexpr int kRowColumnTop = 84;
inline constexpr int kRowSlotPitch = 40;

// The band above the grids: two places right-aligned to these edges, at the
// screen title's height.
inline constexpr int kRowPageBandTop = 12;
inline constexpr int kRowPageBandRights[2] = {520, 632};

// The window band below the grids: rows from kRowWindowTop, kRowSlotPitch
// apart; the left ones right-aligned to kRowWindowLeftRight (before the help
// line's start), the right ones to the column's edge.
inline constexpr int kRowWindowTop = 364;
inline constexpr int kRowWindowLeftRight = 128;

// The line at the window's foot, under the message text's four lines and
// left of the next-page mark: buttons at most kRowFootHeight high and
// kRowFootPitch - 8 wide, from kRowFootLeft.
inline constexpr int kRowFootLeft = 136;
inline constexpr int kRowFootTop = 454;
inline constexpr int kRowFootPitch = 90;
inline constexpr int kRowFootHeight = 24;

struct RowPlace {
    int left;
    int top;
};

// The place of the button drawn by the four pictures from base; none for a
// picture that is not one of the row's (or that other screens also show as
// a button of its own, placed by the screen).
std::optional<RowPlace> RowPlaceOf(int base, int width);

// The picture as the row shows it: on a green field from (0, 0) to the
// place's lower-right corner; the picture itself where it has no place.
Canvas PlacedRowPicture(int base, const Canvas& picture);

// The screen title stands at the layout's title place, (kTitleX, kTitleY).
// Its box begins kTitleBoxOffset further right, on the list's key colour:
// the menus show the story behind them, and the reading row's speed button
// keeps the screen's top-left corner there.
inline constexpr int kTitleX = 20;
inline constexpr int kTitleY = 12;
inline constexpr int kTitleBoxOffset = 60;
inline constexpr int kTitleBoxWidth = 240;
inline constexpr int kTitleBoxHeight = 36;
Canvas ScreenTitlePicture(const std::string& label);

}  // namespace demo

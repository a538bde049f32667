#pragma once
// Japanese words in a demo picture, drawn with the game's own font (the
// faces the game reads its text in): for the few labels whose room is too
// small for the built-in Latin letters, such as the names on the settings'
// sound page.

#include <cstdint>
#include <string>

#include "demo_canvas.h"

namespace demo {

// Draws Shift-JIS text with its cell's top-left corner at (x, y), cellHeight
// pixels high, in `rgb`, its full-width characters `advance` pixels apart.
// Each pixel is drawn whole or not at all, so that the words keep their
// edges on a picture whose key colour shows through. False when no face or
// glyph could be drawn.
bool DrawWords(Canvas& canvas, int x, int y, const std::string& sjis, int cellHeight, int advance, std::uint32_t rgb);

}  // namespace demo

/*
 * Draws into a row-by-row array of 0xRRGGBB values and turns it into picture files. Shapes, text
 * and pasted pictures all end in Set, which drops pixels outside the canvas, so callers may draw
 * partly or wholly off the edge. Text looks its glyphs up in a fixed table and paints each lit
 * font pixel as a small Fill. Bmp and Voz only read the finished pixels, and LabelledBox combines
 * fill, frame and fitted text into one picture.
 */
#include "demo_canvas.h"

#include <algorithm>
#include <cctype>

namespace demo {

namespace {

struct Glyph {
    char c;
    std::uint8_t rows[7];  // bit 4 is the leftmost column
};

// Each row byte holds five columns in its low bits: the first row of 'A', 0x0E, is 01110, so the
// middle three pixels are lit.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},
    {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'\'', {0x04, 0x04, 0x08, 0, 0, 0, 0}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
};

constexpr std::uint8_t kUnknown[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Never returns null: a character without a glyph gets the hollow box. The cast to unsigned char
// is needed because toupper is undefined for negative values, which bytes above 0x7F can be. Text
// is looked up byte by byte, so a two-byte character takes two glyph cells.
const std::uint8_t* GlyphRows(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kFont) {
        if (glyph.c == upper) return glyph.rows;
    }
    return kUnknown;
}

std::uint32_t Channel(std::uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

}  // namespace

// Negative sizes become 0. The pixel count uses the members, not the arguments, so it sees the
// clamped sizes; this relies on width_ and height_ being declared before pixels_.
Canvas::Canvas(int width, int height, std::uint32_t rgb)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), rgb) {}

// Outside the canvas the answer is 0, which can't be told from a black pixel.
std::uint32_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::Set(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = rgb;
}

// The loop bounds are cut to the canvas first, so a huge rectangle costs no more than the visible
// part, and one with zero or negative size draws nothing.
void Canvas::Fill(int x, int y, int w, int h, std::uint32_t rgb) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy) {
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) Set(xx, yy, rgb);
    }
}

// The four bars overlap at the corners, which does no harm as they share one colour. A thickness
// of half the shorter side or more fills the rectangle completely.
void Canvas::Frame(int x, int y, int w, int h, std::uint32_t rgb, int thickness) {
    Fill(x, y, w, thickness, rgb);
    Fill(x, y + h - thickness, w, thickness, rgb);
    Fill(x, y, thickness, h, rgb);
    Fill(x + w - thickness, y, thickness, h, rgb);
}

void Canvas::Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
    for (int row = 0; row < h; ++row) {
        std::uint32_t rgb = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>(Channel(top, shift));
            const int b = static_cast<int>(Channel(bottom, shift));
            // Dividing by h - 1 makes the first row exactly the top colour and the last exactly
            // the bottom one; a single row takes the top colour and avoids dividing by zero. The
            // channels are signed because b - a may be negative. From 0x40 to 0xC0 over 480 rows,
            // row 239 gives 64 + 128 * 239 / 479 = 127.
            const int c = h > 1 ? a + (b - a) * row / (h - 1) : a;
            rgb |= static_cast<std::uint32_t>(c) << shift;
        }
        Fill(x, y + row, w, 1, rgb);
    }
}

void Canvas::Text(int x, int y, const std::string& text, std::uint32_t rgb, int scale) {
    int penX = x;
    for (char c : text) {
        const std::uint8_t* rows = GlyphRows(c);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (rows[row] & (0x10 >> col)) Fill(penX + col * scale, y + row * scale, scale, scale, rgb);
            }
        }
        // Five columns of glyph and one blank, so every character, the space included, is equally
        // wide.
        penX += 6 * scale;
    }
}

int Canvas::TextWidth(const std::string& text, int scale) {
    // The blank column after the last letter is taken off, or centred text would sit too far left.
    // "QUIT" at scale 2 is 4 * 12 - 2 = 46 pixels wide.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void Canvas::TextCentered(int x, int y, int w, int h, const std::string& text, std::uint32_t rgb, int scale) {
    // Text larger than the rectangle gets a negative offset and sticks out on both sides; only the
    // canvas edge cuts it. "QUIT" at scale 2 in a 128 x 32 box starts at (41, 9).
    Text(x + (w - TextWidth(text, scale)) / 2, y + (h - TextHeight(scale)) / 2, text, rgb, scale);
}

// Copies every pixel, black ones too; no colour is treated as transparent here.
void Canvas::Paste(int x, int y, const Canvas& other) {
    for (int yy = 0; yy < other.height_; ++yy) {
        for (int xx = 0; xx < other.width_; ++xx) Set(x + xx, y + yy, other.At(xx, yy));
    }
}

Bytes Canvas::Bmp() const {
    return MakeBmp(width_, height_, [this](int x, int y) { return At(x, y); });
}

Bytes Canvas::Voz(const std::function<bool(int x, int y)>& clear) const {
    Bytes out;
    // Written for both sizes in the header, since the pixels follow uncompressed at 4 bytes each.
    const auto size = static_cast<std::uint32_t>(width_ * height_ * 4);
    for (std::uint32_t word : {0x00616779u, std::uint32_t(width_), std::uint32_t(height_), 0u, size, size})
        Put32(out, word);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t rgb = At(x, y);
            out.push_back(static_cast<std::uint8_t>(rgb));
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));
            out.push_back(static_cast<std::uint8_t>(rgb >> 16));
            // Alpha comes from the position alone, so a black pixel can be opaque here and a
            // coloured one clear.
            out.push_back(clear(x, y) ? 0 : 255);
        }
    }
    return out;
}

Canvas LabelledBox(int width, int height, std::uint32_t fill, std::uint32_t ink, const std::string& label, int scale) {
    Canvas canvas(width, height, fill);
    // The frame grows with the shorter side: 1 pixel for a 128 x 32 button, 20 for a 640 x 480
    // picture.
    canvas.Frame(0, 0, width, height, ink, std::max(1, std::min(width, height) / 24));
    // Lowers the scale until the label leaves 4 pixels free in both directions. In a box 24 high,
    // scale 3 needs 21 pixels and only 20 are allowed, so it drops to 2. It stops at 1, where a
    // long label may still run over the frame.
    while (scale > 1 && (Canvas::TextWidth(label, scale) > width - 4 || Canvas::TextHeight(scale) > height - 4))
        --scale;
    canvas.TextCentered(0, 0, width, height, label, ink, scale);
    return canvas;
}

}  // namespace demo

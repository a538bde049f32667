#pragma once
// A picture in memory for the demo content: fills, frames, gradients and
// labels in a small built-in 5 x 7 font (ASCII letters, digits and a few
// signs), written out as a 24-bit BMP. Placeholder pictures carry their name
// in words, so a person playing the demo knows what each one stands for.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo_bytes.h"

namespace demo {

class Canvas {
public:
    Canvas(int width, int height, std::uint32_t rgb = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t At(int x, int y) const;
    void Set(int x, int y, std::uint32_t rgb);

    void Fill(int x, int y, int w, int h, std::uint32_t rgb);
    // A frame `thickness` pixels wide just inside the rectangle.
    void Frame(int x, int y, int w, int h, std::uint32_t rgb, int thickness = 1);
    // Vertical gradient over the rectangle, from top to bottom colour.
    void Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom);
    // Text in the 5 x 7 font, each font pixel `scale` x `scale`, one column
    // of space between letters; lower case is drawn as upper case and an
    // unknown character as a box.
    void Text(int x, int y, const std::string& text, std::uint32_t rgb, int scale = 1);
    // Text centred in the rectangle.
    void TextCentered(int x, int y, int w, int h, const std::string& text, std::uint32_t rgb, int scale = 1);
    static int TextWidth(const std::string& text, int scale = 1);
    static int TextHeight(int scale = 1) { return 7 * scale; }

    // Copies the canvas into this one at (x, y).
    void Paste(int x, int y, const Canvas& other);

    Bytes Bmp() const;
    // The picture in the system's own format with alpha (header "voz",
    // width, height, raw, unpacked and stored sizes, then B, G, R, A rows
    // from the top): clear where `clear` is true, opaque elsewhere. A clear
    // pixel keeps its colour for the screens that copy the picture plainly.
    Bytes Voz(const std::function<bool(int x, int y)>& clear) const;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// A labelled button or panel: a filled box with a frame and centred words.
Canvas LabelledBox(int width, int height, std::uint32_t fill, std::uint32_t ink, const std::string& label,
                   int scale = 2);

}  // namespace demo

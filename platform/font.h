#pragma once
// The font rasteriser: Shift-JIS text measured and drawn the way the game's
// text code expects of the host's text output. A font is made from a face
// name and a cell height; it measures one line (the advance sum and the cell
// height) and draws one line into a 32-bit pixel block. Faces and glyphs are
// cached; fonts may be used from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct FontRequest {
    std::string face;  // Shift-JIS; a leading '@' asks for the vertical form
    // > 0: the cell height (ascent + descent) in pixels; < 0: the em size; 0: a default.
    int height = 16;
    int weight = 400;  // 600 and above is drawn bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Coverage becomes grey levels blended into the pixels; otherwise each
    // pixel is either drawn or left (no smoothing).
    bool smooth = true;
    // With a margin of 0 or more, every glyph keeps all its ink inside its
    // own box: from the pen to the advance less inkMarginX columns, from the
    // cell's top to the cell height less inkMarginY rows (horizontal text).
    // Where the face's glyphs reach further, the whole font is drawn a
    // little smaller, on one baseline, so that a line stays even; a glyph is
    // moved sideways into its box. The measure stays that of the font
    // without a margin.
    int inkMarginX = -1;
    int inkMarginY = -1;
};

// A 32-bit pixel block to draw into: rows top-down, B, G, R, X bytes.
struct TextTarget {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Font {
public:
    virtual ~Font() = default;
    // One line's extent: cx the sum of the advances, cy the cell height.
    // False when the text cannot be converted or measured.
    virtual bool Measure(std::string_view sjis, int* cx, int* cy) = 0;
    // Draws one line with the cell's top-left corner at (x, y) in `rgb`
    // (0x00RRGGBB); a background (0x00RRGGBB) first fills the line's cell.
    // Pixels outside the target are skipped; the fourth byte of a drawn pixel
    // becomes 0. False when nothing could be drawn.
    virtual bool Draw(const TextTarget& target, int x, int y, std::string_view sjis, std::uint32_t rgb,
                      const std::uint32_t* background) = 0;
    // Ascent (baseline from the cell's top) in pixels.
    virtual int Ascent() const = 0;
};

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    // Null when no face can be found for the name.
    virtual std::shared_ptr<Font> CreateFont(const FontRequest& request) = 0;
};

// The rasteriser fonts are made with: FreeType over fontconfig unless a test
// installed another. Installing null goes back to FreeType.
FontRasterizer& ActiveFontRasterizer();
void SetFontRasterizer(FontRasterizer* rasterizer);
std::shared_ptr<Font> CreateFont(const FontRequest& request);

// The host face that stands for a face name (Shift-JIS, '@' ignored): the
// font file and face index fontconfig chose. Empty when nothing matched.
struct FaceLocation {
    std::string file;
    int index = 0;
    std::string family;  // UTF-8
    // The name was one of the Windows faces: its stand-in keeps their
    // metrics (the em fills the cell), so that text keeps its layout.
    bool standIn = false;
};
FaceLocation FindFace(std::string_view sjisName);

// Starts reading the host's font configuration (and matching the Windows
// faces the game names) on a thread of its own, so that the first text does
// not wait tens of milliseconds for it; a FindFace meanwhile waits for the
// part still running. Once per process; later calls do nothing.
void PrepareFaceMatching();
// Whether the configuration has been read (by the preparation or a FindFace).
bool IsFaceMatchingReady();

}  // namespace platform

#pragma once
// CFont: a text with the attributes it is drawn with (face, height, weight,
// colours, shadow, background, line step), drawn or measured through the
// platform's font rasteriser. Colours are 0x00BBGGRR values; kNoColor means
// "do not draw" (text, shadow) or "transparent" (background). Lines are
// separated by byte 10; each line may be of any length.

#include <cstdint>
#include <memory>
#include <string>

struct DrawContext;

namespace platform {
class Font;
}

class CFont {
public:
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF;
    // The host text output's quality values.
    static constexpr int kDefaultQuality = 0;
    static constexpr int kDraftQuality = 1;
    static constexpr int kProofQuality = 2;
    static constexpr int kNonAntialiasedQuality = 3;
    static constexpr int kAntialiasedQuality = 4;

    CFont();
    CFont(const CFont&) = default;
    CFont& operator=(const CFont&) = default;
    virtual ~CFont();

    // Index 0..4: default, draft, proof, antialiased, non-antialiased; any
    // other index changes nothing.
    void SetQuality(int index);
    // The height and the line step together.
    void SetSize(int height);
    void SetLineStep(int step) { lineStep_ = step; }
    void SetColor(std::uint32_t color) { color_ = color; }
    void SetShadowColor(std::uint32_t color) { shadowColor_ = color; }
    void SetBackColor(std::uint32_t color) { backColor_ = color; }
    void SetWeight(int weight) { weight_ = weight; }
    void SetItalic(bool italic) { italic_ = italic; }
    void SetUnderline(bool underline) { underline_ = underline; }
    void SetStrikeOut(bool strikeOut) { strikeOut_ = strikeOut; }
    void SetShadowOffset(int x, int y) { shadowX_ = x, shadowY_ = y; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    // Margins of 0 or more keep each glyph's ink inside its advance less x
    // columns and its cell less y rows (see platform::FontRequest); -1 lets
    // the ink lie where the face puts it. The extent stays the same.
    void SetInkMargins(int x, int y) { inkMarginX_ = x, inkMarginY_ = y; }
    int GetInkMarginX() const { return inkMarginX_; }
    int GetInkMarginY() const { return inkMarginY_; }
    // 0 "ＭＳ ゴシック", 1 "ＭＳ Ｐゴシック", 2 "ＭＳ 明朝", 3 "ＭＳ Ｐ明朝", else no name.
    void SelectFace(int index);
    void SetFaceName(const std::string& face) { faceName_ = face; }
    void SetText(const std::string& text) { text_ = text; }
    // printf-style formatting; the text may be of any length.
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // With the vertical form, '@' before the name unless it has one already.
    std::string GetFaceName() const;
    const std::string& GetText() const { return text_; }
    int GetQuality() const { return quality_; }
    void SetQualityValue(int quality) { quality_ = quality; }
    std::uint32_t GetColor() const { return color_; }
    std::uint32_t GetShadowColor() const { return shadowColor_; }
    std::uint32_t GetBackColor() const { return backColor_; }
    int GetHeight() const { return height_; }
    int GetLineStep() const { return lineStep_; }
    int GetWeight() const { return weight_; }
    bool IsItalic() const { return italic_; }
    bool IsUnderline() const { return underline_; }
    bool IsStrikeOut() const { return strikeOut_; }
    bool IsVertical() const { return vertical_; }
    void GetShadowOffset(int* x, int* y) const { *x = shadowX_, *y = shadowY_; }

    // Draws the shadow, then the text, with the cell of the first line's top
    // left corner at (x, y). Nothing happens for an empty text, a context
    // that is not 32 bits deep, or a face that cannot be had.
    void OnDraw(DrawContext* dc, int x, int y);
    // Width: the widest line (+ height / 4 when italic); height: the lines'
    // steps plus the last line's height; both + 3. 0, or 1 (both 0) for an
    // empty text or no face.
    int GetTextExtent(int* width, int* height);
    // Draws `text` line by line from (x, y) in the text colour (the shadow
    // colour during OnDraw's shadow pass); nothing when the font's own text
    // is empty.
    void TextOut(DrawContext* dc, int x, int y, const std::string& text);

private:
    std::shared_ptr<platform::Font> MakeFont() const;
    void DrawLines(DrawContext* dc, int x, int y, const std::string& text, std::uint32_t color,
                   std::uint32_t background);

    std::string text_;
    std::int32_t quality_ = kProofQuality;
    std::uint32_t color_ = 0xFFFFFF;
    std::uint32_t shadowColor_ = 0x808080;
    std::uint32_t backColor_ = kNoColor;
    std::int32_t height_ = 16;
    std::string faceName_;
    std::int32_t lineStep_ = 20;
    std::int32_t weight_ = 300;
    bool italic_ = false;
    bool underline_ = false;
    bool strikeOut_ = false;
    bool vertical_ = false;
    std::int32_t shadowX_ = 2;
    std::int32_t shadowY_ = 2;
    std::int32_t inkMarginX_ = -1;
    std::int32_t inkMarginY_ = -1;

    // What OnDraw selected for TextOut: the font made, the colour and background.
    std::shared_ptr<platform::Font> selected_;
    std::uint32_t penColor_ = 0xFFFFFF;
    std::uint32_t penBackground_ = kNoColor;
};

// 0x00BBGGRR <-> 0x00RRGGBB.
constexpr std::uint32_t SwapRedBlue(std::uint32_t color) {
    return (color & 0xFF00) | (color & 0xFF) << 16 | (color >> 16 & 0xFF);
}

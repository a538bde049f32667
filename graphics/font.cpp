/*
 * Draws and measures text of several lines with a platform font made afresh from the current
 * attributes. OnDraw makes the font once, keeps it in selected_ and calls TextOut for the shadow
 * and then for the text, setting the pen colours before each pass. TextOut takes a filled
 * selected_ as the sign that it runs inside OnDraw; called alone it makes its own font and draws
 * without a background.
 */
#include "graphics/font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "graphics/dib_bitmap.h"
#include "platform/font.h"

namespace {

const char* const kFaces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

// The text's lines, split at byte 10.
std::vector<std::string> Lines(const std::string& text) {
    // The result holds at least one line: an empty text gives one empty line, and "a\n" gives "a"
    // and an empty line. GetTextExtent relies on this when it subtracts 1 from the count.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

CFont::CFont() : faceName_(kFaces[0]) {}

CFont::~CFont() = default;

void CFont::SetQuality(int index) {
    // Index and value differ at the end: index 3 gives 4 (antialiased) and index 4 gives 3.
    static const int kValues[] = {kDefaultQuality, kDraftQuality, kProofQuality, kAntialiasedQuality,
                                  kNonAntialiasedQuality};
    if (index >= 0 && index <= 4) quality_ = kValues[index];
}

void CFont::SetSize(int height) {
    height_ = height;
    // Overwrites an earlier SetLineStep, so a step of its own must be set after the size.
    lineStep_ = height;
}

void CFont::SelectFace(int index) { faceName_ = index >= 0 && index <= 3 ? kFaces[index] : ""; }

void CFont::SetTextFormat(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf, which only measures, uses up args, so the second needs its own copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One byte more for the terminating zero, cut off afterwards: "abc" is sized 4, then 3. A
        // negative length, a formatting error, leaves the text empty.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    // text_ is replaced only now, so the arguments may point into the current text.
    SetText(text);
}

std::string CFont::GetFaceName() const {
    if (vertical_ && (faceName_.empty() || faceName_[0] != '@')) return "@" + faceName_;
    return faceName_;
}

std::shared_ptr<platform::Font> CFont::MakeFont() const {
    platform::FontRequest request;
    request.face = GetFaceName();
    request.height = height_;
    request.weight = weight_;
    request.italic = italic_;
    request.underline = underline_;
    request.strikeOut = strikeOut_;
    request.inkMarginX = inkMarginX_;
    request.inkMarginY = inkMarginY_;
    // Only the antialiased quality smooths; the others draw whole pixels, as
    // the bitmap faces did at text sizes.
    request.smooth = quality_ == kAntialiasedQuality;
    return platform::CreateFont(request);
}

void CFont::OnDraw(DrawContext* dc, int x, int y) {
    if (text_.empty()) return;
    selected_ = MakeFont();
    if (!selected_) return;
    const bool shadow = shadowColor_ != kNoColor;
    if (shadow) {
        penColor_ = shadowColor_;
        penBackground_ = backColor_;
        TextOut(dc, x + shadowX_, y + shadowY_, text_);
    }
    if (color_ != kNoColor) {
        // After a shadow the background goes, or it would cover the shadow.
        penBackground_ = shadow ? kNoColor : backColor_;
        penColor_ = color_;
        TextOut(dc, x, y, text_);
    }
    // Must be emptied, or a later TextOut would go on with this font and these pen colours.
    selected_.reset();
}

void CFont::TextOut(DrawContext* dc, int x, int y, const std::string& text) {
    if (text_.empty()) return;
    std::shared_ptr<platform::Font> font = selected_ ? selected_ : MakeFont();
    if (!font) return;
    const std::uint32_t color = selected_ ? penColor_ : color_;
    const std::uint32_t background = selected_ ? penBackground_ : kNoColor;
    if (!dc || !dc->bits || dc->bitCount != 32) return;
    const platform::TextTarget target{dc->bits, dc->pitch, dc->width, dc->height};
    // The rasteriser gets red in the high byte: 0x0000FF becomes 0xFF0000.
    const std::uint32_t rgb = SwapRedBlue(color);
    const std::uint32_t back = SwapRedBlue(background);
    int lineY = y;
    for (const std::string& line : Lines(text)) {
        font->Draw(target, x, lineY, line, rgb, background == kNoColor ? nullptr : &back);
        lineY += lineStep_;
    }
}

int CFont::GetTextExtent(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (text_.empty()) return 1;
    std::shared_ptr<platform::Font> font = MakeFont();
    if (!font) return 1;
    const std::vector<std::string> lines = Lines(text_);
    // Summed in 64 bits and held to the int range: a height or line step
    // near the top of the range must not wrap round to a small extent.
    std::int64_t widest = 0, lastHeight = 0;
    for (const std::string& line : lines) {
        int cx = 0, cy = 0;
        if (!font->Measure(line, &cx, &cy)) return 1;
        // The slant leans past the advance: at height 16 an italic line counts 4 columns more.
        const std::int64_t lineWidth = std::int64_t(cx) + (italic_ ? height_ / 4 : 0);
        widest = std::max(widest, lineWidth);
        lastHeight = cy;
    }
    // For three lines with step 20 and a last height of 16, the height below is 2 * 20 + 16 + 3 =
    // 59.
    const auto held = [](std::int64_t v) {
        return static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    *width = held(widest + 3);
    *height = held(std::int64_t(lines.size() - 1) * lineStep_ + lastHeight + 3);
    return 0;
}

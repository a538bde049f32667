#include "graphics/text_bitmap.h"
#include "graphics/general_effect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The font's state around a render, put back however the render ends.
class FontState {
public:
    explicit FontState(CFont& font)
        : color_(font.GetColor()),
          shadow_(font.GetShadowColor()),
          quality_(font.GetQuality()),
          height_(font.GetHeight()),
          step_(font.GetLineStep()),
          marginX_(font.GetInkMarginX()),
          marginY_(font.GetInkMarginY()),
          font_(font) {
        font.GetShadowOffset(&dx_, &dy_);
    }
    ~FontState() {
        font_.SetColor(color_);
        font_.SetShadowColor(shadow_);
        font_.SetQualityValue(quality_);
        font_.SetSize(height_);
        font_.SetLineStep(step_);
        font_.SetShadowOffset(dx_, dy_);
        font_.SetInkMargins(marginX_, marginY_);
    }
    std::uint32_t color_, shadow_;
    int quality_, height_, step_, marginX_, marginY_;
    int dx_ = 0, dy_ = 0;

private:
    CFont& font_;
};

std::uint32_t* Row(CDIBitmap& plane, int y) {
    DrawContext* dc = plane.GetDC();
    return reinterpret_cast<std::uint32_t*>(dc->bits + static_cast<std::ptrdiff_t>(y) * dc->pitch);
}

// The enlarged render of the anti-aliased styles goes to a block kept per
// thread: making and dropping a fresh plane of many pages for every line
// costs more than drawing it. Null when the size is refused or memory runs
// out; the block is zero, as a fresh plane's pixels are.
DrawContext* ScratchPlane(int width, int height) {
    thread_local std::vector<std::uint8_t> block;
    thread_local DrawContext dc;
    constexpr std::int64_t kMaxBytes = std::int64_t(1) << 28;
    const std::int64_t bytes = std::int64_t(width) * height * 4;
    if (width < 1 || height < 1 || bytes > kMaxBytes) return nullptr;
    try {
        if (block.size() < std::size_t(bytes)) block.resize(std::size_t(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::memset(block.data(), 0, std::size_t(bytes));
    dc = DrawContext{block.data(), width * 4, width, height, 32, Argb8888};
    return &dc;
}

void ClearPlane(CDIBitmap& plane) {
    CSurfaceInfo* info = plane.GetSurfaceInfo();
    info->fillColor = 0;
    info->GeneralEffect(EffectOp_Fill, nullptr, nullptr);
}

}  // namespace

void RotateQuarterRight(CDIBitmap& source, CDIBitmap& target) {
    int sw = 0, sh = 0, tw = 0, th = 0;
    if (source.GetSize(&sw, &sh) != 0 || target.GetSize(&tw, &th) != 0) return;
    for (int r = 0; r < sh && tw - 1 - r >= 0; ++r) {
        const std::uint32_t* src = Row(source, r);
        for (int c = 0; c < sw && c < th; ++c) Row(target, c)[tw - 1 - r] = src[c];
    }
}

int CTextBitmap::RenderPlain() {
    if (!vertical_) return PlainHorizontal();
    font.SetVertical(!font.IsVertical());
    const int result = PlainVertical();
    font.SetVertical(!font.IsVertical());
    return result;
}

int CTextBitmap::RenderAntialias(int factor) {
    if (!vertical_) return AntialiasHorizontal(factor);
    font.SetVertical(!font.IsVertical());
    const int result = AntialiasVertical(factor);
    font.SetVertical(!font.IsVertical());
    return result;
}

int CTextBitmap::PlainHorizontal() {
    int w = 0, h = 0;
    font.GetTextExtent(&w, &h);
    if (CreateSurface(w, h, 32, false) != 0) return 1;
    ClearPlane(*this);
    font.OnDraw(GetDC(), originX, originY);
    return 0;
}

int CTextBitmap::PlainVertical() {
    int w = 0, h = 0;
    font.GetTextExtent(&w, &h);
    if (CreateSurface(h, w, 32, false) != 0) return 1;
    FontState saved(font);
    font.SetShadowOffset(saved.dy_, -saved.dx_);
    CDIBitmap upright;
    if (upright.CreateSurface(w, h, 32, false) != 0) return 2;
    font.OnDraw(upright.GetDC(), originX, originY);
    RotateQuarterRight(upright, *this);
    return 0;
}

int CTextBitmap::AntialiasHorizontal(int factor) {
    int w = 0, h = 0;
    font.GetTextExtent(&w, &h);
    if (CreateSurface(w, h, 32, true) != 0) return 1;
    ClearPlane(*this);
    return Compose(factor, *this, w, h);
}

int CTextBitmap::AntialiasVertical(int factor) {
    int w = 0, h = 0;
    font.GetTextExtent(&w, &h);
    if (CreateSurface(h, w, 32, true) != 0) return 1;
    ClearPlane(*this);
    CDIBitmap upright;
    if (upright.CreateSurface(w, h, 32, true) != 0) return 2;
    int dx = 0, dy = 0;
    font.GetShadowOffset(&dx, &dy);
    font.SetShadowOffset(dy, -dx);
    const int result = Compose(factor, upright, w, h);
    font.SetShadowOffset(dx, dy);
    if (result != 0) return result;
    RotateQuarterRight(upright, *this);
    return 0;
}

int CTextBitmap::Compose(int factor, CDIBitmap& out, int w, int h) {
    FontState saved(font);
    // The enlarged render costs the square of its size, and a large text
    // gains nothing from it: past kLargestEnlargedHeight (a glyph of the
    // largest font size would be drawn 1920 pixels high at four times) the
    // font's own smoothing draws the text at its size, giving the coverage
    // that the reduction of an enlarged render approximates.
    if (factor * std::abs(saved.height_) > kLargestEnlargedHeight) factor = 1;
    const std::uint32_t text = saved.color_;
    const std::uint32_t shadow = saved.shadow_;
    font.SetShadowColor(CFont::kNoColor);
    font.SetColor(0xFFFFFF);
    // Whole pixels, whose blocks the reduction turns into grey levels; or,
    // at the size itself, the font's own grey levels.
    font.SetQuality(factor == 1 ? 3 : 4);
    font.SetSize(factor * saved.height_);
    font.SetLineStep(factor * saved.step_);
    // A margin is kept at the size the text is reduced to: a pixel there is
    // `factor` of the enlarged render's, and the enlarged advance, rounded
    // at its own size, may be up to half a pixel wider than the reduced one.
    if (saved.marginX_ >= 0) font.SetInkMargins(factor * saved.marginX_ + factor / 2, saved.marginY_);
    if (saved.marginY_ >= 0) font.SetInkMargins(font.GetInkMarginX(), factor * saved.marginY_);

    int bigW = 0, bigH = 0;
    font.GetTextExtent(&bigW, &bigH);
    if (bigW == 0 || bigH == 0) bigW = bigH = 1;
    DrawContext* big = ScratchPlane(bigW, bigH);
    if (!big) return 2;
    font.OnDraw(big, factor * originX, factor * originY);

    w = std::min(w, bigW / factor);
    h = std::min(h, bigH / factor);
    const int shift = factor == 1 ? 0 : factor == 2 ? 2 : 4;
    // A text colour of "none" draws no text, only its shadow.
    const std::uint32_t rgb = text == CFont::kNoColor ? 0 : SwapRedBlue(text);
    for (int r = 0; r < h; ++r) {
        std::uint32_t* dst = Row(out, r);
        for (int c = 0; c < w; ++c) {
            unsigned sum = 0;
            for (int y = 0; y < factor; ++y) {
                const std::uint8_t* src = big->bits + static_cast<std::ptrdiff_t>(factor * r + y) * big->pitch +
                                          static_cast<std::ptrdiff_t>(factor * c) * 4;
                for (int x = 0; x < factor; ++x) sum += src[x * 4];  // the blue byte
            }
            const std::uint32_t a = text == CFont::kNoColor ? 0 : sum >> shift;
            dst[c] = a << 24 | rgb;
        }
    }
    font.SetSize(saved.height_);
    font.SetLineStep(saved.step_);
    font.SetInkMargins(saved.marginX_, saved.marginY_);

    if (shadow != CFont::kNoColor) {
        CTextBitmap under;
        under.font = font;
        under.font.SetColor(shadow);
        under.font.SetShadowColor(CFont::kNoColor);
        int dx = 0, dy = 0;
        font.GetShadowOffset(&dx, &dy);
        // The shadow lies by the offset from where the text lies.
        under.originX = originX + dx;
        under.originY = originY + dy;
        if (under.RenderAntialias(factor) == 0) {
            int sw = 0, sh = 0;
            under.GetSize(&sw, &sh);
            for (int r = 0; r < h && r < sh; ++r) {
                std::uint32_t* dst = Row(out, r);
                const std::uint32_t* src = Row(under, r);
                for (int c = 0; c < w && c < sw; ++c) {
                    const std::uint32_t a1 = dst[c] >> 24;
                    const std::uint32_t a2 = (255 - a1) * (src[c] >> 24) / 255;
                    const std::uint32_t a = a1 + a2;
                    if (a == 0 || a2 == 0) continue;
                    std::uint32_t mixed = a << 24;
                    for (int s = 0; s < 24; s += 8)
                        mixed |= (((src[c] >> s & 0xFF) * a2 + (dst[c] >> s & 0xFF) * a1) / a) << s;
                    dst[c] = mixed;
                }
            }
        }
    }
    return 0;
}

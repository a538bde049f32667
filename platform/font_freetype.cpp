// The FreeType rasteriser behind platform/font.h. Metrics follow the host
// text output the game was written for: a positive height is the cell height
// (the face's Windows ascent plus descent scaled to it), an extent is the sum
// of the advances by the cell height, bold widens each glyph's advance by one
// pixel (its strokes by a twelfth of the em) and italic slants it without
// changing the advance.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/font.h"
#include "platform/font_library.h"
#include "platform/font_vertical.h"
#include "platform/text.h"

namespace platform {
namespace {

using fonts::Fonts;

// One lock for the library, its faces and every font's glyph cache: FreeType
// objects are not to be used from two threads at once.
std::mutex& FreeTypeLock() {
    static std::mutex lock;
    return lock;
}

struct Library {
    FT_Library library = nullptr;
    bool failed = false;
    std::map<std::pair<std::string, int>, FT_Face> faces;  // kept for the process's life
};

// Under FreeTypeLock.
Library& TheLibrary() {
    static Library lib;
    // The library file is opened with the first font made.
    if (!lib.library && !lib.failed && (!fonts::Open() || Fonts().FT_Init_FreeType(&lib.library) != 0))
        lib.failed = true;
    return lib;
}

// Under FreeTypeLock; null when the file does not open.
FT_Face OpenFace(const FaceLocation& where) {
    Library& lib = TheLibrary();
    if (!lib.library || where.file.empty()) return nullptr;
    const auto key = std::make_pair(where.file, where.index);
    auto it = lib.faces.find(key);
    if (it != lib.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (Fonts().FT_New_Face(lib.library, where.file.c_str(), where.index, &face) != 0) face = nullptr;
    if (face && Fonts().FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && !face->charmap) {
        Fonts().FT_Done_Face(face);
        face = nullptr;
    }
    lib.faces.emplace(key, face);
    return face;
}

// UTF-8 to code points; malformed bytes give U+FFFD.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(utf8[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// Characters that came from a single Shift-JIS byte stay upright in the
// vertical form; every double-byte character is turned.
bool TurnsInVerticalForm(char32_t cp) { return !(cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)); }

// The characters whose glyphs reach furthest from the baseline in the
// Japanese faces: the single-byte ones and the symbol rows (punctuation,
// brackets, rules, box drawing). Kana and kanji stay inside the em box.
const std::vector<char32_t>& FarReachingCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::string sjis;
        for (int c = 0x20; c < 0x7F; ++c) sjis += char(c);
        for (int c = 0xA1; c < 0xE0; ++c) sjis += char(c);
        for (int lead : {0x81, 0x82, 0x83, 0x84, 0x87})
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F) sjis += {char(lead), char(trail)};
        std::vector<char32_t> out;
        for (char32_t cp : CodePoints(SjisToUtf8(sjis)))
            if (cp != 0xFFFD) out.push_back(cp);
        return out;
    }();
    return characters;
}

// How far the face's glyphs reach above and below the baseline, in font
// units (bottom <= 0), over the characters above and the missing glyph.
struct Reach {
    long top = 0;
    long bottom = 0;
};

// Under FreeTypeLock; measured once per face.
Reach ReachOf(FT_Face face) {
    static std::map<FT_Face, Reach> measured;
    auto it = measured.find(face);
    if (it != measured.end()) return it->second;
    Reach reach;
    const auto take = [&](FT_UInt index) {
        if (Fonts().FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return;
        const FT_Outline& outline = face->glyph->outline;
        for (int i = 0; i < outline.n_points; ++i) {
            reach.top = std::max(reach.top, long(outline.points[i].y));
            reach.bottom = std::min(reach.bottom, long(outline.points[i].y));
        }
    };
    take(0);
    for (char32_t cp : FarReachingCharacters())
        if (const FT_UInt index = Fonts().FT_Get_Char_Index(face, cp)) take(index);
    return measured.emplace(face, reach).first->second;
}

struct Glyph {
    int left = 0;  // from the pen to the bitmap's left column
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // 0..255, width x height
};

class FreeTypeFont final : public Font {
public:
    FreeTypeFont(FT_Face face, FT_Size size, const FontRequest& request, bool vertical, bool standIn)
        : face_(face), size_(size), request_(request), vertical_(vertical) {
        const TT_OS2* os2 = static_cast<const TT_OS2*>(Fonts().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_Postscript* post = static_cast<const TT_Postscript*>(Fonts().FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        double ascender = face->ascender, descender = -face->descender;
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            ascender = os2->usWinAscent;
            descender = os2->usWinDescent;
        }
        if (standIn) {
            // The Windows faces' cell is their em, 220/256 of it above the baseline.
            ascender = face->units_per_EM * 220.0 / 256.0;
            descender = face->units_per_EM - ascender;
        }
        const double upem = face->units_per_EM ? face->units_per_EM : 1000;
        double em = 0;
        if (request.height > 0)
            em = request.height * upem / (ascender + descender);
        else if (request.height < 0)
            em = -request.height;
        else
            em = 16 * upem / (ascender + descender);
        if (em < 1) em = 1;
        const double scale = em / upem;
        ascent_ = static_cast<int>(std::lround(ascender * scale));
        cellHeight_ =
            request.height > 0 ? request.height : static_cast<int>(std::lround((ascender + descender) * scale));
        Fonts().FT_Activate_Size(size_);
        Fonts().FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
        if (vertical_) verticalForms_ = VerticalForms(face_);

        const double underPos = post ? post->underlinePosition : face->underline_position;
        const double underThick = post ? post->underlineThickness : face->underline_thickness;
        underlineSize_ = std::max(1, static_cast<int>(std::lround(underThick * scale)));
        // The face's underline often lies at or past the bottom of the cell,
        // which callers cut away with the cell's margin (a message glyph
        // keeps all but the cell's last row): it is drawn no lower than the
        // middle of the descent, and never above the baseline.
        const int faceUnderline = ascent_ - static_cast<int>(std::lround(underPos * scale));
        const int lowest = ascent_ + std::max(0, cellHeight_ - ascent_ - underlineSize_) / 2;
        underlineY_ = std::clamp(faceUnderline, ascent_, std::max(ascent_, lowest));
        const double strikePos = os2 && os2->version != 0xFFFF ? os2->yStrikeoutPosition : ascender * 0.3;
        const double strikeSize = os2 && os2->version != 0xFFFF ? os2->yStrikeoutSize : underThick;
        strikeSize_ = std::max(1, static_cast<int>(std::lround(strikeSize * scale)));
        strikeY_ = ascent_ - static_cast<int>(std::lround(strikePos * scale));
        drawSize_ = size_;
        drawAscent_ = ascent_;
        if (request.inkMarginX >= 0 || request.inkMarginY >= 0) FitInk(em, upem);
    }

    // Chooses the size the glyphs are drawn in and their baseline so that
    // the ink of every glyph the face has for the game's characters lies in
    // the cell less its margin: one size for the whole font, where a glyph
    // of its own size would not leave the line even.
    void FitInk(double em, double upem) {
        fit_ = true;
        marginX_ = std::max(0, request_.inkMarginX);
        room_ = std::max(1, cellHeight_ - std::max(0, request_.inkMarginY));
        const Reach reach = ReachOf(face_);
        // Bold strokes grow by half their widening up and down; a pixel each
        // way is left for the grid fitting and the rasteriser's rounding.
        const double grow = (request_.weight >= 600 ? std::max(1.0, std::floor(em) / 12) / 4 : 0) + 1;
        const double reach_px = double(reach.top - reach.bottom) * em / upem;
        const double scale = reach_px > 0 ? std::clamp((room_ - 2 * grow) / reach_px, 0.05, 1.0) : 1.0;
        const double drawEm = std::max(1.0, em * scale);
        const double above = reach.top * drawEm / upem + grow, below = -reach.bottom * drawEm / upem + grow;
        const int highest = static_cast<int>(std::ceil(above));
        drawAscent_ = std::clamp(ascent_, highest, std::max(highest, static_cast<int>(std::floor(room_ - below))));
        if (scale < 1 && Fonts().FT_New_Size(face_, &drawSize_) == 0) {
            Fonts().FT_Activate_Size(drawSize_);
            Fonts().FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(drawEm * 64)), 72, 72);
        } else {
            drawSize_ = size_;
        }
        underlineY_ = std::clamp(underlineY_, 0, std::max(0, room_ - underlineSize_));
        strikeY_ = std::clamp(strikeY_, 0, std::max(0, room_ - strikeSize_));
    }

    ~FreeTypeFont() override {
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        if (drawSize_ != size_) Fonts().FT_Done_Size(drawSize_);
        Fonts().FT_Done_Size(size_);
    }

    int Ascent() const override { return ascent_; }

    bool Measure(std::string_view sjis, int* cx, int* cy) override {
        const std::vector<char32_t> text = CodePoints(SjisToUtf8(sjis));
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        int width = 0;
        for (char32_t cp : text) width += GlyphFor(cp).advance;
        *cx = width;
        *cy = cellHeight_;
        return true;
    }

    bool Draw(const TextTarget& target, int x, int y, std::string_view sjis, std::uint32_t rgb,
              const std::uint32_t* background) override {
        if (!target.bits || target.width <= 0 || target.height <= 0) return false;
        const std::vector<char32_t> text = CodePoints(SjisToUtf8(sjis));
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        int width = 0;
        for (char32_t cp : text) width += GlyphFor(cp).advance;
        if (background) FillBox(target, x, y, width, cellHeight_, *background);
        int pen = x;
        for (char32_t cp : text) {
            const Glyph& glyph = GlyphFor(cp);
            Paint(target, glyph, pen + glyph.left, y + ascent_ - glyph.top, rgb);
            pen += glyph.advance;
        }
        // With a margin the last glyph's margin stays bare too.
        const int ruled = fit_ ? std::max(0, width - marginX_) : width;
        if (request_.underline) FillBox(target, x, y + underlineY_, ruled, underlineSize_, rgb);
        if (request_.strikeOut) FillBox(target, x, y + strikeY_, ruled, strikeSize_, rgb);
        return true;
    }

private:
    static void StorePixel(std::uint8_t* p, std::uint32_t rgb) {
        p[0] = static_cast<std::uint8_t>(rgb);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb >> 16);
        p[3] = 0;
    }

    static void FillBox(const TextTarget& target, int x, int y, int width, int height, std::uint32_t rgb) {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + width, target.width), y1 = std::min(y + height, target.height);
        for (int row = y0; row < y1; ++row) {
            std::uint8_t* p = target.bits + static_cast<std::ptrdiff_t>(row) * target.pitch + x0 * 4;
            for (int col = x0; col < x1; ++col, p += 4) StorePixel(p, rgb);
        }
    }

    void Paint(const TextTarget& target, const Glyph& glyph, int x, int y, std::uint32_t rgb) const {
        const int c0 = std::max(0, -x), r0 = std::max(0, -y);
        const int c1 = std::min(glyph.width, target.width - x), r1 = std::min(glyph.height, target.height - y);
        const unsigned tb = rgb & 0xFF, tg = rgb >> 8 & 0xFF, tr = rgb >> 16 & 0xFF;
        for (int r = r0; r < r1; ++r) {
            const std::uint8_t* src = glyph.coverage.data() + static_cast<std::size_t>(r) * glyph.width;
            std::uint8_t* p = target.bits + static_cast<std::ptrdiff_t>(y + r) * target.pitch + (x + c0) * 4;
            for (int c = c0; c < c1; ++c, p += 4) {
                const unsigned a = src[c];
                if (a == 0) continue;
                if (a == 255) {
                    StorePixel(p, rgb);
                    continue;
                }
                p[0] = static_cast<std::uint8_t>((tb * a + p[0] * (255 - a) + 127) / 255);
                p[1] = static_cast<std::uint8_t>((tg * a + p[1] * (255 - a) + 127) / 255);
                p[2] = static_cast<std::uint8_t>((tr * a + p[2] * (255 - a) + 127) / 255);
                p[3] = 0;
            }
        }
    }

    // Under FreeTypeLock.
    const Glyph& GlyphFor(char32_t cp) {
        const bool turned = vertical_ && TurnsInVerticalForm(cp);
        const std::uint64_t key = static_cast<std::uint64_t>(cp) << 1 | (turned ? 1 : 0);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Glyph glyph = Render(cp, turned);
        if (turned) glyph = Turn(glyph);
        return cache_.emplace(key, std::move(glyph)).first->second;
    }

    // `vertical`: the character's vertical form when the face has one.
    Glyph Render(char32_t cp, bool vertical) {
        Glyph glyph;
        FT_UInt index = Fonts().FT_Get_Char_Index(face_, cp);
        if (vertical) {
            const auto form = verticalForms_.find(index);
            if (form != verticalForms_.end()) index = form->second;
        }
        const bool bold = request_.weight >= 600;
        FT_GlyphSlot slot = Load(size_, index, 1, 1, false);
        if (!slot) return glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (bold ? 1 : 0);
        if (!fit_) {
            RenderSlot(slot, glyph);
            return glyph;
        }
        FitIntoBox(index, glyph);
        return glyph;
    }

    // Loads the glyph at the size, emboldened and slanted as asked and
    // scaled about its origin; null when it cannot be loaded.
    FT_GlyphSlot Load(FT_Size size, FT_UInt index, double scaleX, double scaleY, bool outlineOnly) {
        Fonts().FT_Activate_Size(size);
        const bool bold = request_.weight >= 600;
        FT_Int32 flags = request_.smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        if (bold || request_.italic || outlineOnly) flags |= FT_LOAD_NO_BITMAP;
        if (Fonts().FT_Load_Glyph(face_, index, flags) != 0) return nullptr;
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (bold) {
                // The faces have no bold of their own. A one-pixel widening
                // is lost in strokes two or three pixels wide: the strokes
                // grow by a twelfth of the em across (at least a pixel) and
                // half that up and down, which reads as bold at every size
                // the game writes in. The advance keeps its one extra pixel,
                // so the layout does not move. A font drawn smaller to keep
                // its ink in the cell keeps the strokes of its own em.
                const FT_Pos across = std::max<FT_Pos>(64, size_->metrics.x_ppem * 64 / 12);
                Fonts().FT_Outline_EmboldenXY(&slot->outline, across, across / 2);
            }
            if (request_.italic) {
                FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};  // a quarter of the height to the right
                Fonts().FT_Outline_Transform(&slot->outline, &shear);
            }
            if (scaleX != 1 || scaleY != 1) {
                FT_Matrix scale{static_cast<FT_Fixed>(std::lround(scaleX * 0x10000)), 0, 0,
                                static_cast<FT_Fixed>(std::lround(scaleY * 0x10000))};
                Fonts().FT_Outline_Transform(&slot->outline, &scale);
            }
        }
        return slot;
    }

    // The loaded glyph's coverage into the glyph (all but its advance).
    bool RenderSlot(FT_GlyphSlot slot, Glyph& glyph) const {
        if (Fonts().FT_Render_Glyph(slot, request_.smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pitch < 0 || !bitmap.buffer) return false;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
        for (int r = 0; r < glyph.height; ++r) {
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
            std::uint8_t* out = glyph.coverage.data() + static_cast<std::size_t>(r) * glyph.width;
            for (int c = 0; c < glyph.width; ++c) {
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    out[c] = (row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    const unsigned grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                    const unsigned a = row[c] * 255u / grays;
                    out[c] = static_cast<std::uint8_t>(request_.smooth ? a : (a >= 128 ? 255 : 0));
                }
            }
        }
        return true;
    }

    // The ink's box in the glyph's bitmap; false without ink.
    static bool InkBox(const Glyph& glyph, int& c0, int& r0, int& c1, int& r1) {
        c0 = glyph.width, r0 = glyph.height, c1 = r1 = 0;
        for (int r = 0; r < glyph.height; ++r)
            for (int c = 0; c < glyph.width; ++c)
                if (glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c]) {
                    c0 = std::min(c0, c), c1 = std::max(c1, c + 1);
                    r0 = std::min(r0, r), r1 = std::max(r1, r + 1);
                }
        return c1 > c0;
    }

    // Draws the glyph at the font's drawing size and moves its ink into its
    // box: from the pen to the advance less the margin, from the cell's top
    // to the room the margin leaves. A glyph the size leaves too wide (or,
    // off the measured characters, too high) is narrowed (or lowered) on
    // that axis alone; whatever still lies outside is not drawn.
    void FitIntoBox(FT_UInt index, Glyph& glyph) {
        const int roomX = glyph.advance - marginX_;
        double scaleX = 1, scaleY = 1;
        for (int attempt = 0;; ++attempt) {
            FT_GlyphSlot slot = Load(drawSize_, index, scaleX, scaleY, true);
            if (!slot || !RenderSlot(slot, glyph)) {
                glyph.width = glyph.height = 0;
                glyph.coverage.clear();
                return;
            }
            int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
            if (!InkBox(glyph, c0, r0, c1, r1)) break;
            const int inkW = c1 - c0, inkH = r1 - r0;
            const bool wide = inkW > roomX, high = inkH > room_;
            if ((!wide && !high) || attempt == 3 || roomX <= 0) {
                // Moved by whole pixels into the box.
                const int x0 = glyph.left + c0, y0 = drawAscent_ - glyph.top + r0;
                glyph.left += std::max(-x0, std::min(0, roomX - (x0 + inkW)));
                glyph.top -= std::max(-y0, std::min(0, room_ - (y0 + inkH)));
                break;
            }
            // A little more than the overhang, for the grid fitting.
            if (wide) scaleX *= (roomX - 0.5) / inkW;
            if (high) scaleY *= (room_ - 0.5) / inkH;
        }
        // Cut whatever a glyph that would not fit keeps outside its box.
        for (int r = 0; r < glyph.height; ++r)
            for (int c = 0; c < glyph.width; ++c) {
                const int x = glyph.left + c, y = drawAscent_ - glyph.top + r;
                if (x < 0 || x >= roomX || y < 0 || y >= room_)
                    glyph.coverage[static_cast<std::size_t>(r) * glyph.width + c] = 0;
            }
        // Draw places bitmaps from the cell's ascent.
        glyph.top += ascent_ - drawAscent_;
    }

    // The glyph of the vertical form: its cell (advance x cell height) turned a
    // quarter to the left, so that the line, turned a quarter to the right as
    // a whole, shows it upright. Its advance becomes the cell height.
    Glyph Turn(const Glyph& upright) const {
        const int boxWidth = std::max(upright.advance, 1), boxHeight = cellHeight_;
        std::vector<std::uint8_t> box(static_cast<std::size_t>(boxWidth) * boxHeight, 0);
        for (int r = 0; r < upright.height; ++r) {
            const int by = ascent_ - upright.top + r;
            if (by < 0 || by >= boxHeight) continue;
            for (int c = 0; c < upright.width; ++c) {
                const int bx = upright.left + c;
                if (bx < 0 || bx >= boxWidth) continue;
                box[static_cast<std::size_t>(by) * boxWidth + bx] =
                    upright.coverage[static_cast<std::size_t>(r) * upright.width + c];
            }
        }
        Glyph turned;
        turned.left = 0;
        turned.top = ascent_;
        turned.width = boxHeight;
        turned.height = boxWidth;
        turned.advance = cellHeight_;
        turned.coverage.assign(box.size(), 0);
        for (int by = 0; by < boxHeight; ++by)
            for (int bx = 0; bx < boxWidth; ++bx)
                turned.coverage[static_cast<std::size_t>(boxWidth - 1 - bx) * turned.width + by] =
                    box[static_cast<std::size_t>(by) * boxWidth + bx];
        return turned;
    }

    FT_Face face_;
    FT_Size size_;
    FontRequest request_;
    bool vertical_;
    int ascent_ = 0;
    int cellHeight_ = 0;
    int underlineY_ = 0, underlineSize_ = 1, strikeY_ = 0, strikeSize_ = 1;
    // With an ink margin: the size glyphs are drawn in, their baseline from
    // the cell's top, the columns left bare right of each advance and the
    // rows from the cell's top the ink may take.
    bool fit_ = false;
    FT_Size drawSize_ = nullptr;
    int drawAscent_ = 0;
    int marginX_ = 0;
    int room_ = 0;
    std::unordered_map<std::uint64_t, Glyph> cache_;
    std::unordered_map<std::uint32_t, std::uint32_t> verticalForms_;
};

class FreeTypeRasterizer final : public FontRasterizer {
public:
    std::shared_ptr<Font> CreateFont(const FontRequest& request) override {
        const std::string key = request.face + '\0' + std::to_string(request.height) + ',' +
                                std::to_string(request.weight) + ',' + char('0' + request.italic) +
                                char('0' + request.underline) + char('0' + request.strikeOut) +
                                char('0' + request.smooth) + ',' + std::to_string(request.inkMarginX) + ',' +
                                std::to_string(request.inkMarginY);
        {
            std::lock_guard<std::mutex> guard(fontsLock_);
            auto it = fonts_.find(key);
            if (it != fonts_.end()) return it->second;
        }
        const FaceLocation where = FindFace(request.face);
        std::shared_ptr<Font> font;
        {
            std::lock_guard<std::mutex> guard(FreeTypeLock());
            FT_Face face = OpenFace(where);
            FT_Size size = nullptr;
            if (!face || Fonts().FT_New_Size(face, &size) != 0) return nullptr;
            const bool vertical = !request.face.empty() && request.face.front() == '@';
            font = std::make_shared<FreeTypeFont>(face, size, request, vertical, where.standIn);
        }
        std::lock_guard<std::mutex> guard(fontsLock_);
        // Fonts are made per draw call; a bounded set of them stays made.
        if (fonts_.size() >= 64) fonts_.clear();
        fonts_.emplace(key, font);
        return font;
    }

private:
    std::mutex fontsLock_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;
};

std::mutex& RasterizerLock() {
    static std::mutex lock;
    return lock;
}
FontRasterizer* g_installed = nullptr;

}  // namespace

FontRasterizer& ActiveFontRasterizer() {
    static FreeTypeRasterizer freeType;
    std::lock_guard<std::mutex> guard(RasterizerLock());
    return g_installed ? *g_installed : freeType;
}

void SetFontRasterizer(FontRasterizer* rasterizer) {
    std::lock_guard<std::mutex> guard(RasterizerLock());
    g_installed = rasterizer;
}

std::shared_ptr<Font> CreateFont(const FontRequest& request) { return ActiveFontRasterizer().CreateFont(request); }

}  // namespace platform

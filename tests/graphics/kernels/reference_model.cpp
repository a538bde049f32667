/*
 * Works out, one pixel at a time, what a blit leaves in memory. ReferenceBlt takes the list of
 * pixel pairs from MapPixels and hands the two addresses of each to ReferencePixel, which writes
 * the destination in place. Plain and keyed copies are done here, either byte for byte, through
 * the palette table, or through an 8-bit Color between Decode and Encode. Other ops go to
 * ArithmeticPixel, which comes back to IsKey for its keyed forms. No state is kept between pixels,
 * but each is finished before the next is read, so the list's order matters if the surfaces share
 * memory.
 */
#include "reference_model.h"

#include <algorithm>

#include "graphics/blend_tables.h"

namespace ref {

namespace {

// Source offset of destination offset c when n source pixels spread over d.
std::int64_t Closed(std::int64_t c, std::int64_t n, std::int64_t d) {
    // Every step advances by the whole part q, and the remainder is spread over the d offsets.
    // Five source pixels over three give 0, 2, 3; two over five give 0, 0, 1, 1, 1.
    const std::int64_t q = n / d, rem = n % d;
    // The test for a remainder matters when d is 1: four pixels onto one have rem = 0, and the
    // formula would give (0 - 1) / 1 = -1, a pixel before the source.
    return c * q + (rem > 0 ? ((c + 1) * rem - 1) / d : 0);
}

}  // namespace

// Lists the pixels row by row, left to right. An empty source part, a size of zero or less, or a
// clip that misses the surface gives an empty list. The arithmetic is 64-bit, so adding a point
// and a size cannot overflow an int.
std::vector<Mapping> MapPixels(int dstWidth, int dstHeight, int srcWidth, int srcHeight, const BltParam& p) {
    std::vector<Mapping> out;
    std::int64_t sl = 0, st = 0, sr = srcWidth, sb = srcHeight;
    if (p.srcRect) {
        // The rectangle is cut to the source before its size is taken, so a part hanging over the
        // edge changes the scale when dstSize is given.
        sl = std::max<std::int64_t>(p.srcRect->left, 0);
        st = std::max<std::int64_t>(p.srcRect->top, 0);
        sr = std::min<std::int64_t>(p.srcRect->right, srcWidth);
        sb = std::min<std::int64_t>(p.srcRect->bottom, srcHeight);
    }
    if (sl >= sr || st >= sb) return out;
    const std::int64_t sw = sr - sl, sh = sb - st;
    const std::int64_t x = p.dstPoint ? p.dstPoint->x : 0, y = p.dstPoint ? p.dstPoint->y : 0;
    // Without a size the blit is unscaled, at the size of the cut source part.
    const std::int64_t dw = p.dstSize ? p.dstSize->cx : sw, dh = p.dstSize ? p.dstSize->cy : sh;
    if (dw <= 0 || dh <= 0) return out;
    std::int64_t cl = 0, ct = 0, cr = dstWidth, cb = dstHeight;
    if (p.dstClip) cl = p.dstClip->left, ct = p.dstClip->top, cr = p.dstClip->right, cb = p.dstClip->bottom;
    cl = std::max<std::int64_t>(cl, 0), ct = std::max<std::int64_t>(ct, 0);
    cr = std::min<std::int64_t>(cr, dstWidth), cb = std::min<std::int64_t>(cb, dstHeight);
    // Clipping skips offsets but does not renumber them, so a visible pixel maps to the same
    // source pixel as in an unclipped blit. At x = -3 with no clip, i starts at 3.
    for (std::int64_t j = std::max<std::int64_t>(0, ct - y); j < dh && y + j < cb; ++j) {
        for (std::int64_t i = std::max<std::int64_t>(0, cl - x); i < dw && x + i < cr; ++i) {
            out.push_back(Mapping{static_cast<int>(x + i), static_cast<int>(y + j),
                                  static_cast<int>(sl + Closed(i, sw, dw)), static_cast<int>(st + Closed(j, sh, dh))});
        }
    }
    return out;
}

namespace {

struct Color {
    int r, g, b;  // 8-bit forms
    int a;        // 8-bit alpha; -1 when the format has none
};

int Word(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Widens by multiplying, so a full 5-bit field is 248 and a full 6-bit one 252. Only the low four
// bits of a 4-bit alpha byte count: 0x1F gives 496 % 256 = 240. The fourth byte of the Xrgb32
// formats is ignored and alpha is reported as -1.
Color Decode(SurfaceType t, const std::uint8_t* p) {
    switch (t) {
        case Rgb565:
        case Argb565: {
            const int w = Word(p);
            const int r5 = w >> 11 & 31, g6 = w >> 5 & 63, b5 = w & 31;
            return {r5 * 8, g6 * 4, b5 * 8, t == Argb565 ? (p[2] * 16) % 256 : -1};
        }
        case Rgb555:
        case Argb555: {
            const int w = Word(p);
            const int r5 = w >> 10 & 31, g5 = w >> 5 & 31, b5 = w & 31;
            return {r5 * 8, g5 * 8, b5 * 8, t == Argb555 ? (p[2] * 16) % 256 : -1};
        }
        case Rgb888: return {p[2], p[1], p[0], -1};
        case Bgr888: return {p[0], p[1], p[2], -1};
        case Xrgb8888: return {p[2], p[1], p[0], -1};
        case Xbgr8888: return {p[0], p[1], p[2], -1};
        case Argb8888: return {p[2], p[1], p[0], p[3]};
        case Abgr8888: return {p[0], p[1], p[2], p[3]};
        default: return {0, 0, 0, -1};
    }
}

void PutWord(std::uint8_t* p, int w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
}

// Writes every byte the format owns: colour, alpha (255 or 15 when the
// colour had none), 0 in the unused byte and in bit 15 of 555; never the pad
// byte of the 4-bit-alpha formats.
void Encode(SurfaceType t, std::uint8_t* p, Color c) {
    auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    switch (t) {
        case Rgb565: PutWord(p, (c.r / 8) << 11 | (c.g / 4) << 5 | c.b / 8); break;
        case Rgb555: PutWord(p, (c.r / 8) << 10 | (c.g / 8) << 5 | c.b / 8); break;
        case Argb565:
            PutWord(p, (c.r / 8) << 11 | (c.g / 4) << 5 | c.b / 8);
            // The sign has to be tested before dividing: -1 / 16 is 0 in C++, which would turn a
            // colour without alpha fully transparent.
            p[2] = u8(c.a < 0 ? 15 : c.a / 16);
            break;
        case Argb555:
            PutWord(p, (c.r / 8) << 10 | (c.g / 8) << 5 | c.b / 8);
            p[2] = u8(c.a < 0 ? 15 : c.a / 16);
            break;
        case Rgb888: p[0] = u8(c.b), p[1] = u8(c.g), p[2] = u8(c.r); break;
        case Bgr888: p[0] = u8(c.r), p[1] = u8(c.g), p[2] = u8(c.b); break;
        case Xrgb8888: p[0] = u8(c.b), p[1] = u8(c.g), p[2] = u8(c.r), p[3] = 0; break;
        case Xbgr8888: p[0] = u8(c.r), p[1] = u8(c.g), p[2] = u8(c.b), p[3] = 0; break;
        case Argb8888: p[0] = u8(c.b), p[1] = u8(c.g), p[2] = u8(c.r), p[3] = u8(c.a < 0 ? 255 : c.a); break;
        case Abgr8888: p[0] = u8(c.r), p[1] = u8(c.g), p[2] = u8(c.b), p[3] = u8(c.a < 0 ? 255 : c.a); break;
        default: break;
    }
}

// Op 0 for one pixel.
void Copy(SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s) {
    if (dt == st) {
        // Same layout: the bytes as they are (the 4-bit-alpha formats keep
        // their pad byte).
        const int n = (dt == Argb565 || dt == Argb555) ? 3 : GetBytesPerPixel(dt);
        // Copying bytes keeps what Encode would reset, such as bit 15 of a 555 word or the fourth
        // byte of an Xrgb32 pixel.
        for (int i = 0; i < n; ++i) d[i] = s[i];
        return;
    }
    // The table has one entry per 15-bit word, so the source is read as a 555 word whatever st
    // says, and bit 15 is dropped to stay inside it.
    if (dt == Pal8) {
        *d = Rgb555ToPal8Table[Word(s) % 32768];
        return;
    }
    Encode(dt, d, Decode(st, s));
}

}  // namespace

// Whether a source pixel matches the key: the key packed the source's way,
// compared on the part the source format names.
bool IsKey(SurfaceType st, const std::uint8_t* s, std::uint32_t colorKey) {
    // The key's top byte is never used, so its alpha has no effect on a match.
    const int r = colorKey >> 16 & 255, g = colorKey >> 8 & 255, b = colorKey & 255;
    switch (st) {
        case Rgb565:
        // Low bits of the key are lost in packing: 0xF8FCF8 and 0xFFFFFF both match the word
        // 0xFFFF. The alpha byte of Argb565 is not compared.
        case Argb565: return Word(s) == ((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        case Rgb555:
        // The packed key has bit 15 clear, so a source word with that bit set never matches.
        case Argb555: return Word(s) == ((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        case Rgb888:
        case Argb8888: return s[0] == b && s[1] == g && s[2] == r;
        case Bgr888:
        case Abgr8888: return s[0] == r && s[1] == g && s[2] == b;
        // Unlike the Argb32 formats, whose alpha is ignored, these also need a zero fourth byte:
        // the right colour with 255 there is not a match.
        case Xrgb8888: return s[0] == b && s[1] == g && s[2] == r && s[3] == 0;
        case Xbgr8888: return s[0] == r && s[1] == g && s[2] == b && s[3] == 0;
        default: return false;
    }
}

void ReferencePixel(unsigned op, SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s,
                    const OpValues& v) {
    switch (op) {
        case 0: Copy(dt, st, d, s); break;
        case 1:
            // A matching pixel is skipped whole, leaving the destination bytes as they were.
            if (!IsKey(st, s, v.colorKey)) Copy(dt, st, d, s);
            break;
        default: ArithmeticPixel(op, dt, st, d, s, v); break;
    }
}

void ReferenceBlt(unsigned op, CSurfaceInfo& dst, const CSurfaceInfo& src, const BltParam& param,
                  const OpValues& values) {
    for (const Mapping& m : MapPixels(dst.width, dst.height, src.width, src.height, param))
        ReferencePixel(op, dst.type, src.type, dst.PixelAddress(m.dx, m.dy), src.PixelAddress(m.sx, m.sy), values);
}

}  // namespace ref

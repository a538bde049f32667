// The model of the arithmetic operations (2 to 10 and 13 to 17), one pixel
// at a time, per colour channel in the format's own field units, with plain
// integer division where the kernels use tables or packed-word tricks.

#include <algorithm>

#include "reference_model.h"

namespace ref {

namespace {

bool IsRgb16(SurfaceType t) { return t == Rgb565 || t == Rgb555; }
bool IsArgb16(SurfaceType t) { return t == Argb565 || t == Argb555; }
bool Is16(SurfaceType t) { return IsRgb16(t) || IsArgb16(t); }
bool Is565(SurfaceType t) { return t == Rgb565 || t == Argb565; }
bool IsXrgb32(SurfaceType t) { return t == Xrgb8888 || t == Xbgr8888; }
bool IsArgb32(SurfaceType t) { return t == Argb8888 || t == Abgr8888; }
// Tells the byte orders apart for the 24- and 32-bit formats only. Read and Write deal with the
// 16-bit formats before asking, as those would get a meaningless false.
bool RedInByte2(SurfaceType t) { return t == Rgb888 || t == Xrgb8888 || t == Argb8888; }

// Red, green, blue in the format's own units (5, 6 or 8 bits).
struct Rgb {
    int c[3];
};

// Channels are numbered 0 red, 1 green, 2 blue throughout; only green of a 565 format has six
// bits.
int Bits(SurfaceType t, int ch) {
    if (!Is16(t)) return 8;
    return ch == 1 && Is565(t) ? 6 : 5;
}
int Max(SurfaceType t, int ch) { return (1 << Bits(t, ch)) - 1; }
int Word(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Shifts bind tighter than the masks, so each field is moved down first and then cut. Bit 15 of a
// 555 word is dropped, and alpha is left for the callers to read.
Rgb Read(SurfaceType t, const std::uint8_t* p) {
    if (Is565(t)) return {{Word(p) >> 11 & 31, Word(p) >> 5 & 63, Word(p) & 31}};
    if (Is16(t)) return {{Word(p) >> 10 & 31, Word(p) >> 5 & 31, Word(p) & 31}};
    if (RedInByte2(t)) return {{p[2], p[1], p[0]}};
    return {{p[0], p[1], p[2]}};
}

// Writes the colour only: the word of a 16-bit pixel (bit 15 of 555 as 0),
// or the three colour bytes.
void Write(SurfaceType t, std::uint8_t* p, const Rgb& v) {
    if (Is16(t)) {
        const int w = Is565(t) ? (v.c[0] << 11 | v.c[1] << 5 | v.c[2]) : (v.c[0] << 10 | v.c[1] << 5 | v.c[2]);
        p[0] = static_cast<std::uint8_t>(w);
        p[1] = static_cast<std::uint8_t>(w >> 8);
        return;
    }
    // Red sits at byte 2 or 0 and blue at the opposite end, 2 - r. The fourth byte is not written,
    // so each operation has to set it where its rule changes it.
    const int r = RedInByte2(t) ? 2 : 0;
    p[r] = static_cast<std::uint8_t>(v.c[0]);
    p[1] = static_cast<std::uint8_t>(v.c[1]);
    p[2 - r] = static_cast<std::uint8_t>(v.c[2]);
}

// A 4-bit alpha is its low four bits; as a weight it counts 16 times.
int Alpha4(const std::uint8_t* p) { return p[2] % 16; }
// Truncates, so the order of multiplications matters: Mul(128, 128) is 16384 / 255 = 64.
int Mul(int a, int c) { return a * c / 255; }
// Fills the low bits with zeros, so a 5-bit 31 becomes 248, not 255. Narrow with the same format
// gives back the original field.
int Widen(SurfaceType t, int ch, int v) { return v << (8 - Bits(t, ch)); }
int Narrow(SurfaceType t, int ch, int v8) { return v8 >> (8 - Bits(t, ch)); }

// Ops 2 to 9.
void AddSub(unsigned op, SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s, const OpValues& v) {
    // Even ops add and odd ones subtract; 6 to 9 also scale the source by the level.
    const bool add = op % 2 == 0;
    const bool scaled = op >= 6;
    const Rgb dc = Read(dt, d), sc = Read(st, s);
    // Rows by which an Argb16 alpha weights its colour into Rgb16.
    const int alphaRow = Is565(dt) ? Alpha4(s) / 2 * 2 : Alpha4(s);
    Rgb out;
    for (int ch = 0; ch < 3; ++ch) {
        int term = sc.c[ch];
        if (scaled) {
            // An Rgb16 source uses only the level's top four bits, out of 15: level 128 gives 8,
            // and 31 x 8 / 15 = 16. The Argb16 branch works on the 8-bit form and is the only one
            // that converts to the destination's field width; the others need a pair with equal
            // channel widths.
            if (IsRgb16(st))
                term = term * (v.level >> 4) / 15;
            else if (IsArgb16(st))
                term = Narrow(dt, ch, Mul(v.level, Widen(st, ch, term)));
            else
                term = Mul(v.level, term);
        } else if (IsArgb32(st) && !IsArgb32(dt)) {
            // Source alpha weighs the colour only in the unscaled ops and only when the
            // destination has no 8-bit alpha: 200 at alpha 128 adds 25600 / 255 = 100. Onto Argb32
            // the colour goes in unweighted.
            term = Mul(s[3], term);
        }
        // Applied after any level scaling, so both weights count. A 565 destination rounds the
        // alpha down to an even row: at alpha 15 a field of 31 contributes 31 x 14 / 15 = 28,
        // while 555 gives the full 31.
        if (IsRgb16(dt) && IsArgb16(st)) term = term * alphaRow / 15;
        out.c[ch] = add ? std::min(dc.c[ch] + term, Max(dt, ch)) : std::max(dc.c[ch] - term, 0);
    }
    Write(dt, d, out);
    if (IsArgb32(dt)) d[3] = 255;
    // The unused byte takes part in the sum between equal Xrgb32 types and wraps instead of
    // stopping: 200 + 100 is stored as 44. The scaled ops leave it alone, except for the Xbgr8888
    // case that follows.
    if (IsXrgb32(dt) && dt == st && !scaled) d[3] = static_cast<std::uint8_t>(add ? d[3] + s[3] : d[3] - s[3]);
    if (dt == Xbgr8888 && st == Abgr8888 && !add) d[3] = 0;
}

// Blend toward the source by w / 255, truncated toward zero (bytes).
int Toward(int d, int s, int w) { return d + w * (s - d) / 255; }

// The destination chooses the weight scale: 15ths for the 16-bit formats, 255ths for the rest. The
// source must carry alpha, since its byte 2 or byte 3 is read as such without a check.
void AlphaBlend(SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s) {
    const Rgb dc = Read(dt, d), sc = Read(st, s);
    Rgb out;
    if (IsRgb16(dt)) {
        const int a = Alpha4(s);
        // Each product is truncated by itself, so equal colours can lose a step: 31 over 31 at
        // alpha 7 gives 16 + 14 = 30. Joining the two divisions would change the result.
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = dc.c[ch] * (15 - a) / 15 + sc.c[ch] * a / 15;
    } else if (IsArgb16(dt)) {
        const int sa = Alpha4(s) * 16, da = Alpha4(d) * 16;
        // Full alpha counts 240 here but Mul divides by 255, so a clear source over an opaque
        // destination gives t = 240 x 240 / 255 = 225 and a stored alpha of 14, not 15. The colour
        // survives, because wd = 225 x 15 / 225 = 15.
        const int t = Mul(da, 240 - sa), cover = t + sa;
        d[2] = static_cast<std::uint8_t>(cover / 16);
        // Avoids dividing by zero when both pixels are clear. The alpha has already been written
        // as 0 and the colour bytes stay.
        if (cover == 0) return;
        const int ws = sa * 15 / cover, wd = t * 15 / cover;
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = sc.c[ch] * ws / 15 + dc.c[ch] * wd / 15;
    } else if (IsArgb32(dt)) {
        const int sa = s[3], t = Mul(d[3], 255 - sa), cover = t + sa;
        if (cover == 0) return;
        // The weights are shares of the combined cover. With both alphas 128, t = 63 and cover =
        // 191, so ws = 170 and wd = 84; truncation keeps their sum at or below 255.
        const int ws = sa * 255 / cover, wd = t * 255 / cover;
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = Mul(ws, sc.c[ch]) + Mul(wd, dc.c[ch]);
        d[3] = static_cast<std::uint8_t>(cover);
    } else {
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = Toward(dc.c[ch], sc.c[ch], s[3]);
        if (IsXrgb32(dt)) d[3] = 0;
    }
    Write(dt, d, out);
}

// Ops 13 and 14.
void LevelBlend(unsigned op, SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s, int level) {
    const Rgb dc = Read(dt, d), sc = Read(st, s);
    Rgb out;
    if (IsRgb16(dt)) {
        // Equal words leave the destination exactly as it is, which the blend would not: at r = 7
        // a field of 31 would drop to 30.
        if (op == 14 && st == dt && Word(d) == Word(s)) return;
        // Yields 0 to 15. Level 128 gives 8 for a source without alpha, but 120 / 16 = 7 for one
        // with alpha 15, because the alpha is multiplied in first.
        const int r = IsArgb16(st) ? Mul(level, Alpha4(s) * 16) / 16 : level / 16;
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = dc.c[ch] * (15 - r) / 15 + sc.c[ch] * r / 15;
    } else if (IsArgb16(dt)) {
        // Alpha 15 counts 240, so even at level 255 some destination remains: 31 over 0 becomes
        // 240 x 248 / 255 = 233, which narrows to 29. The destination's own alpha byte is not
        // changed.
        const int w = IsArgb16(st) ? Mul(Alpha4(s) * 16, level) : level;
        for (int ch = 0; ch < 3; ++ch) {
            const int d8 = Widen(dt, ch, dc.c[ch]), s8 = Widen(st, ch, sc.c[ch]);
            out.c[ch] = Narrow(dt, ch, (255 - w) * d8 / 255 + w * s8 / 255);
        }
    } else {
        const int w = IsArgb32(st) ? Mul(s[3], level) : level;
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = Toward(dc.c[ch], sc.c[ch], w);
        if (IsArgb32(dt)) d[3] = 255;
        if (IsXrgb32(dt)) d[3] = 0;
    }
    Write(dt, d, out);
}

// Ops 16 and 17: sums beyond a channel's range stop at its maximum.
void Mix(SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s, int w1, int w2) {
    const Rgb dc = Read(dt, d), sc = Read(st, s);
    Rgb out;
    if (IsRgb16(dt)) {
        const int rs = IsArgb16(st) ? Mul(w1, Alpha4(s) * 16) / 16 : w1 / 16;
        // With an Argb16 source the destination weight passes through 240 whatever that pixel's
        // alpha is: w2 = 128 gives 7 instead of 8.
        const int rd = IsArgb16(st) ? Mul(w2, 240) / 16 : w2 / 16;
        // The two weights are independent and may exceed a whole together: 255 and 255 on fields
        // of 31 sum to 62 and stop at 31.
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = std::min(sc.c[ch] * rs / 15 + dc.c[ch] * rd / 15, Max(dt, ch));
    } else if (IsArgb16(dt)) {
        // The destination's alpha scales its own weight, so a clear destination adds no colour.
        // The sum is capped in 8-bit form before narrowing, which keeps it within the field.
        const int ws = IsArgb16(st) ? Mul(Alpha4(s) * 16, w1) : w1, wd = Mul(Alpha4(d) * 16, w2);
        for (int ch = 0; ch < 3; ++ch) {
            const int d8 = Widen(dt, ch, dc.c[ch]), s8 = Widen(st, ch, sc.c[ch]);
            out.c[ch] = Narrow(dt, ch, std::min(Mul(ws, s8) + Mul(wd, d8), 255));
        }
    } else {
        const int ws = IsArgb32(st) ? Mul(s[3], w1) : w1, wd = IsArgb32(dt) ? Mul(d[3], w2) : w2;
        for (int ch = 0; ch < 3; ++ch) out.c[ch] = std::min(Mul(ws, sc.c[ch]) + Mul(wd, dc.c[ch]), 255);
        if (IsArgb32(dt)) d[3] = 255;
        if (IsXrgb32(dt)) d[3] = 0;
    }
    Write(dt, d, out);
}

}  // namespace

void ArithmeticPixel(unsigned op, SurfaceType dt, SurfaceType st, std::uint8_t* d, const std::uint8_t* s,
                     const OpValues& v) {
    const bool keyed = op == 4 || op == 5 || op == 8 || op == 9 || op == 14 || op == 17;
    // Runs before any write, so a source pixel matching the key leaves every destination byte
    // alone, alpha included.
    if (keyed && IsKey(st, s, v.colorKey)) return;
    switch (op) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: AddSub(op, dt, st, d, s, v); break;
        case 10: AlphaBlend(dt, st, d, s); break;
        case 13:
        case 14: LevelBlend(op, dt, st, d, s, v.level); break;
        // Op 15 is op 10 on destinations without alpha and op 13 on alpha ones.
        case 15:
            // Passes 13 on rather than 15, as LevelBlend knows only its own two op numbers.
            if (IsArgb16(dt) || IsArgb32(dt))
                LevelBlend(13, dt, st, d, s, v.level);
            else
                AlphaBlend(dt, st, d, s);
            break;
        case 16:
        case 17: Mix(dt, st, d, s, v.weight1, v.weight2); break;
        default: break;
    }
}

}  // namespace ref

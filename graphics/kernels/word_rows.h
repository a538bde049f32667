#pragma once
// Unstretched rows onto 16-bit screens from 16-bit alpha pictures (Argb565,
// Argb555: colour word, 4-bit alpha byte, pad byte), eight pixels at a time
// in SSE2 registers and sixteen in AVX2 ones (compiled for AVX2 per function;
// a kernel takes them only when cpu::Current().avx2 says so, once per row).
// Each colour field is worked in its own 16-bit lane with the level tables'
// formula: a field f at row r of 15 is floor(f * r / 15), and there
// floor(x / 15) = (x * 4370) >> 16, so the bytes are the tables' bit for
// bit. A 555 destination never gets bit 15.
// Blocks whose rows are all 0 leave the colour as it is, blocks of row 15 in
// a blend take the source's colour, without the arithmetic. The functions
// return how many pixels they did; the caller does the rest pixel by pixel.

#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"

#if defined(MORVEL_SSE2_ROWS)

namespace blit::rows {

constexpr bool Div15ByMultiplyIsExact() {
    for (unsigned x = 0; x <= 63u * 15u; ++x)
        if ((x * 4370u) >> 16 != x / 15u) return false;
    return true;
}
static_assert(Div15ByMultiplyIsExact());

// How the row of 15 comes from the pixel's 4-bit alpha a.
enum class Row16 {
    Alpha,            // a (blend by the source alpha)
    AlphaTimesLevel,  // floor(level * a * 16 / 255) / 16 (level blend)
    EvenAlpha,        // a with its low bit cleared (565 add)
};

template <bool Is565>
struct Layout16 {
    static constexpr int kRedShift = Is565 ? 11 : 10;
    static constexpr short kGreenMax = Is565 ? 63 : 31;
    static constexpr std::uint16_t kColour = Is565 ? 0xFFFF : 0x7FFF;
};

namespace sse2 {

// Colour words and alphas (0..15) of eight Argb16 pixels.
inline void SplitArgb16(const std::uint8_t* s, __m128i& colour, __m128i& alpha) {
    const __m128i x0 = Load(s), x1 = Load(s + 16), nibble = _mm_set1_epi32(15);
    colour = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(x0, 16), 16), _mm_srai_epi32(_mm_slli_epi32(x1, 16), 16));
    alpha =
        _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(x0, 16), nibble), _mm_and_si128(_mm_srli_epi32(x1, 16), nibble));
}

inline __m128i Scale15(__m128i f, __m128i r) { return _mm_mulhi_epu16(_mm_mullo_epi16(f, r), _mm_set1_epi16(4370)); }

template <Row16 R>
inline __m128i RowOf(__m128i alpha, __m128i lv) {
    if constexpr (R == Row16::Alpha)
        return alpha;
    else if constexpr (R == Row16::EvenAlpha)
        return _mm_and_si128(alpha, _mm_set1_epi16(14));
    else
        return _mm_srli_epi16(Div255(_mm_mullo_epi16(_mm_slli_epi16(alpha, 4), lv)), 4);
}

inline bool AllEqual(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi16(a, b)) == 0xFFFF; }

// The colour words with bit 15 dropped where the format has none; stored
// only when that changes something.
template <bool Is565>
inline void KeepColour(std::uint8_t* d) {
    if constexpr (!Is565) {
        const __m128i dw = Load(d), out = _mm_and_si128(dw, _mm_set1_epi16(0x7FFF));
        if (!AllEqual(dw, out)) Store(d, out);
    }
}

// Fields of eight colour words.
template <bool Is565>
struct Fields {
    explicit Fields(__m128i w) {
        using L = Layout16<Is565>;
        r = _mm_and_si128(_mm_srli_epi16(w, L::kRedShift), _mm_set1_epi16(31));
        g = _mm_and_si128(_mm_srli_epi16(w, 5), _mm_set1_epi16(L::kGreenMax));
        b = _mm_and_si128(w, _mm_set1_epi16(31));
    }
    __m128i Pack() const {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, Layout16<Is565>::kRedShift), _mm_slli_epi16(g, 5)), b);
    }
    __m128i r, g, b;
};

// Destination row 15 - r plus source row r, field by field.
template <bool Is565, Row16 R>
inline int BlendRow(std::uint8_t* d, const std::uint8_t* s, int n, int level) {
    const __m128i lv = _mm_set1_epi16(static_cast<short>(level)), zero = _mm_setzero_si128(), full = _mm_set1_epi16(15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint8_t* dp = d + 2 * i;
        __m128i c, a;
        SplitArgb16(s + 4 * i, c, a);
        const __m128i r = RowOf<R>(a, lv);
        if (AllEqual(r, zero)) {
            KeepColour<Is565>(dp);
            continue;
        }
        if (AllEqual(r, full)) {
            Store(dp, _mm_and_si128(c, _mm_set1_epi16(static_cast<short>(Layout16<Is565>::kColour))));
            continue;
        }
        const __m128i q = _mm_sub_epi16(full, r);
        Fields<Is565> df(Load(dp)), sf(c);
        df.r = _mm_add_epi16(Scale15(df.r, q), Scale15(sf.r, r));
        df.g = _mm_add_epi16(Scale15(df.g, q), Scale15(sf.g, r));
        df.b = _mm_add_epi16(Scale15(df.b, q), Scale15(sf.b, r));
        Store(dp, df.Pack());
    }
    return i;
}

// Saturated add (or subtract) of the source colour at row r.
template <bool Is565, bool Add, Row16 R>
inline int AddRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m128i zero = _mm_setzero_si128(), max5 = _mm_set1_epi16(31);
    const __m128i maxG = _mm_set1_epi16(Layout16<Is565>::kGreenMax);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint8_t* dp = d + 2 * i;
        __m128i c, a;
        SplitArgb16(s + 4 * i, c, a);
        const __m128i r = RowOf<R>(a, zero);
        if (AllEqual(r, zero)) {
            KeepColour<Is565>(dp);
            continue;
        }
        Fields<Is565> df(Load(dp)), sf(c);
        const __m128i tr = Scale15(sf.r, r), tg = Scale15(sf.g, r), tb = Scale15(sf.b, r);
        if constexpr (Add) {
            df.r = _mm_min_epi16(_mm_add_epi16(df.r, tr), max5);
            df.g = _mm_min_epi16(_mm_add_epi16(df.g, tg), maxG);
            df.b = _mm_min_epi16(_mm_add_epi16(df.b, tb), max5);
        } else {
            df.r = _mm_subs_epu16(df.r, tr);
            df.g = _mm_subs_epu16(df.g, tg);
            df.b = _mm_subs_epu16(df.b, tb);
        }
        Store(dp, df.Pack());
    }
    return i;
}

}  // namespace sse2

#if defined(MORVEL_AVX2_ROWS)
namespace avx2 {

// Colour words and alphas (0..15) of sixteen Argb16 pixels, in order.
MORVEL_TARGET_AVX2 inline void SplitArgb16(const std::uint8_t* s, __m256i& colour, __m256i& alpha) {
    const __m256i x0 = Load(s), x1 = Load(s + 32), nibble = _mm256_set1_epi32(15);
    const __m256i c = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(x0, 16), 16),
                                         _mm256_srai_epi32(_mm256_slli_epi32(x1, 16), 16));
    const __m256i a = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(x0, 16), nibble),
                                         _mm256_and_si256(_mm256_srli_epi32(x1, 16), nibble));
    colour = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(3, 1, 2, 0));
    alpha = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(3, 1, 2, 0));
}

MORVEL_TARGET_AVX2 inline __m256i Scale15(__m256i f, __m256i r) {
    return _mm256_mulhi_epu16(_mm256_mullo_epi16(f, r), _mm256_set1_epi16(4370));
}

template <Row16 R>
MORVEL_TARGET_AVX2 inline __m256i RowOf(__m256i alpha, __m256i lv) {
    if constexpr (R == Row16::Alpha)
        return alpha;
    else if constexpr (R == Row16::EvenAlpha)
        return _mm256_and_si256(alpha, _mm256_set1_epi16(14));
    else
        return _mm256_srli_epi16(Div255(_mm256_mullo_epi16(_mm256_slli_epi16(alpha, 4), lv)), 4);
}

MORVEL_TARGET_AVX2 inline bool AllEqual(__m256i a, __m256i b) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi16(a, b)) == -1;
}

template <bool Is565>
MORVEL_TARGET_AVX2 inline void KeepColour(std::uint8_t* d) {
    if constexpr (!Is565) {
        const __m256i dw = Load(d), top = _mm256_set1_epi16(static_cast<short>(0x8000));
        if (!_mm256_testz_si256(dw, top)) Store(d, _mm256_andnot_si256(top, dw));
    }
}

template <bool Is565>
struct Fields {
    MORVEL_TARGET_AVX2 explicit Fields(__m256i w) {
        using L = Layout16<Is565>;
        r = _mm256_and_si256(_mm256_srli_epi16(w, L::kRedShift), _mm256_set1_epi16(31));
        g = _mm256_and_si256(_mm256_srli_epi16(w, 5), _mm256_set1_epi16(L::kGreenMax));
        b = _mm256_and_si256(w, _mm256_set1_epi16(31));
    }
    MORVEL_TARGET_AVX2 __m256i Pack() const {
        return _mm256_or_si256(
            _mm256_or_si256(_mm256_slli_epi16(r, Layout16<Is565>::kRedShift), _mm256_slli_epi16(g, 5)), b);
    }
    __m256i r, g, b;
};

template <bool Is565, Row16 R>
MORVEL_TARGET_AVX2 int BlendRow(std::uint8_t* d, const std::uint8_t* s, int n, int level) {
    const __m256i lv = _mm256_set1_epi16(static_cast<short>(level)), zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(15);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 2 * i;
        __m256i c, a;
        SplitArgb16(s + 4 * i, c, a);
        const __m256i r = RowOf<R>(a, lv);
        if (AllEqual(r, zero)) {
            KeepColour<Is565>(dp);
            continue;
        }
        if (AllEqual(r, full)) {
            Store(dp, _mm256_and_si256(c, _mm256_set1_epi16(static_cast<short>(Layout16<Is565>::kColour))));
            continue;
        }
        const __m256i q = _mm256_sub_epi16(full, r);
        Fields<Is565> df(Load(dp)), sf(c);
        df.r = _mm256_add_epi16(Scale15(df.r, q), Scale15(sf.r, r));
        df.g = _mm256_add_epi16(Scale15(df.g, q), Scale15(sf.g, r));
        df.b = _mm256_add_epi16(Scale15(df.b, q), Scale15(sf.b, r));
        Store(dp, df.Pack());
    }
    return i + sse2::BlendRow<Is565, R>(d + 2 * i, s + 4 * i, n - i, level);
}

template <bool Is565, bool Add, Row16 R>
MORVEL_TARGET_AVX2 int AddRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256(), max5 = _mm256_set1_epi16(31);
    const __m256i maxG = _mm256_set1_epi16(Layout16<Is565>::kGreenMax);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 2 * i;
        __m256i c, a;
        SplitArgb16(s + 4 * i, c, a);
        const __m256i r = RowOf<R>(a, zero);
        if (AllEqual(r, zero)) {
            KeepColour<Is565>(dp);
            continue;
        }
        Fields<Is565> df(Load(dp)), sf(c);
        const __m256i tr = Scale15(sf.r, r), tg = Scale15(sf.g, r), tb = Scale15(sf.b, r);
        if constexpr (Add) {
            df.r = _mm256_min_epi16(_mm256_add_epi16(df.r, tr), max5);
            df.g = _mm256_min_epi16(_mm256_add_epi16(df.g, tg), maxG);
            df.b = _mm256_min_epi16(_mm256_add_epi16(df.b, tb), max5);
        } else {
            df.r = _mm256_subs_epu16(df.r, tr);
            df.g = _mm256_subs_epu16(df.g, tg);
            df.b = _mm256_subs_epu16(df.b, tb);
        }
        Store(dp, df.Pack());
    }
    return i + sse2::AddRow<Is565, Add, R>(d + 2 * i, s + 4 * i, n - i);
}

}  // namespace avx2
#endif

// The ends of rows (fewer than eight pixels) out of line, as the 32-bit
// rows' ends.
template <bool Is565, Row16 R>
[[gnu::noinline]] int Blend16Tail(std::uint8_t* d, const std::uint8_t* s, int n, int level) {
    return PaddedTail<8, 2, 4>(
        d, s, n, [level](std::uint8_t* dd, const std::uint8_t* ss) { sse2::BlendRow<Is565, R>(dd, ss, 8, level); });
}
template <bool Is565, bool Add, Row16 R>
[[gnu::noinline]] int Add16Tail(std::uint8_t* d, const std::uint8_t* s, int n) {
    return PaddedTail<8, 2, 4>(
        d, s, n, [](std::uint8_t* dd, const std::uint8_t* ss) { sse2::AddRow<Is565, Add, R>(dd, ss, 8); });
}

template <bool Is565, Row16 R>
inline int Blend16(bool wide, std::uint8_t* d, const std::uint8_t* s, int n, int level) {
#if defined(MORVEL_AVX2_ROWS)
    const int i = wide && n >= 16 ? avx2::BlendRow<Is565, R>(d, s, n, level) : sse2::BlendRow<Is565, R>(d, s, n, level);
#else
    (void)wide;
    const int i = sse2::BlendRow<Is565, R>(d, s, n, level);
#endif
    return i == n ? n : i + Blend16Tail<Is565, R>(d + 2 * i, s + 4 * i, n - i, level);
}

template <bool Is565, bool Add, Row16 R>
inline int Add16(bool wide, std::uint8_t* d, const std::uint8_t* s, int n) {
#if defined(MORVEL_AVX2_ROWS)
    const int i = wide && n >= 16 ? avx2::AddRow<Is565, Add, R>(d, s, n) : sse2::AddRow<Is565, Add, R>(d, s, n);
#else
    (void)wide;
    const int i = sse2::AddRow<Is565, Add, R>(d, s, n);
#endif
    return i == n ? n : i + Add16Tail<Is565, Add, R>(d + 2 * i, s + 4 * i, n - i);
}

}  // namespace blit::rows

#endif

#pragma once
// Unstretched rows of a 16-bit screen format (Rgb565, Rgb555) blended at a
// constant level toward a picture of the same format: the fades and
// cross-fades of a 16-bit screen. The level tables' rule field by field:
// with r = level / 16 and q = 15 - r, each field becomes
// floor(d * q / 15) + floor(s * r / 15) (the two never carry into the next
// field), and a 555 pixel never gets bit 15. Row 0 keeps the destination's
// colour, row 15 takes the source's. The keyed rows (level blend behind the
// source's colour key) also leave a destination word alone where the source
// word is the key or equals it.
//
// No field is moved out of its place: the field f at bit k, masked out of
// the word, times the row's factor ceil(r * 65536 / 15) has
// floor(f * r / 15) << k in its high half once the bits under k (the
// fraction) are masked off (checked below for every row and field value).
// Eight pixels at a time in SSE2 registers, sixteen in AVX2 ones (compiled
// for AVX2 per function and taken only when cpu::Current().avx2 says so).
// The functions return how many pixels they did; the caller does the rest
// pixel by pixel.

#include <cstdint>

#include "graphics/kernels/byte_rows_avx2.h"

#if defined(MORVEL_SSE2_ROWS)

namespace blit::rows {

// The row's factor, for rows 1..14 (0 and 15 are the colours themselves).
constexpr std::uint16_t RowFactor(int r) { return static_cast<std::uint16_t>((r * 65536 + 14) / 15); }

template <bool Is565>
struct Fields16 {
    static constexpr std::uint16_t kRed = Is565 ? 0xF800 : 0x7C00;
    static constexpr std::uint16_t kGreen = Is565 ? 0x07E0 : 0x03E0;
    static constexpr std::uint16_t kBlue = 0x001F;
    static constexpr std::uint16_t kColour = Is565 ? 0xFFFF : 0x7FFF;
};

template <bool Is565>
constexpr bool RowFactorIsExact() {
    using F = Fields16<Is565>;
    for (unsigned r = 1; r < 15; ++r) {
        for (unsigned mask : {unsigned{F::kRed}, unsigned{F::kGreen}, unsigned{F::kBlue}}) {
            const unsigned k = static_cast<unsigned>(__builtin_ctz(mask));
            for (unsigned f = 0; (f << k) <= mask; ++f) {
                const unsigned high = ((f << k) * RowFactor(static_cast<int>(r))) >> 16;
                // Blue (k = 0) is used without the mask: its high half is the field alone.
                const unsigned kept = k == 0 ? high : high & mask;
                if (kept != (f * r / 15) << k) return false;
            }
        }
    }
    return true;
}
static_assert(RowFactorIsExact<true>() && RowFactorIsExact<false>());

// Row 0 keeps the destination's colour, row 15 takes the source's, rows
// between scale both.
enum class RowKind { Keep, Take, Scale };

namespace sse2 {

// Every field of eight words times the row whose factor is m.
template <bool Is565>
inline __m128i ScaleFields(__m128i w, __m128i m) {
    using F = Fields16<Is565>;
    const __m128i red = _mm_set1_epi16(static_cast<short>(F::kRed)), green = _mm_set1_epi16(F::kGreen);
    const __m128i r = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(w, red), m), red);
    const __m128i g = _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(w, green), m), green);
    const __m128i b = _mm_mulhi_epu16(_mm_and_si128(w, _mm_set1_epi16(F::kBlue)), m);
    return _mm_add_epi16(_mm_add_epi16(r, g), b);
}

template <bool Is565, RowKind K, bool Keyed>
inline int LevelLoop16(std::uint8_t* d, const std::uint8_t* s, int n, int r, std::uint16_t key) {
    const __m128i colour = _mm_set1_epi16(static_cast<short>(Fields16<Is565>::kColour));
    const __m128i ms = _mm_set1_epi16(static_cast<short>(RowFactor(r)));
    const __m128i md = _mm_set1_epi16(static_cast<short>(RowFactor(15 - r)));
    const __m128i kv = _mm_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint8_t* dp = d + 2 * i;
        const __m128i dw = Load(dp), sw = Load(s + 2 * i);
        __m128i out;
        if constexpr (K == RowKind::Keep)
            out = _mm_and_si128(dw, colour);
        else if constexpr (K == RowKind::Take)
            out = _mm_and_si128(sw, colour);
        else
            out = _mm_add_epi16(ScaleFields<Is565>(dw, md), ScaleFields<Is565>(sw, ms));
        if constexpr (Keyed) {
            const __m128i keep = _mm_or_si128(_mm_cmpeq_epi16(sw, kv), _mm_cmpeq_epi16(dw, sw));
            out = _mm_or_si128(_mm_and_si128(keep, dw), _mm_andnot_si128(keep, out));
        }
        Store(dp, out);
    }
    return i;
}

template <bool Is565, bool Keyed>
inline int LevelRow16(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint16_t key) {
    const int r = level >> 4;
    if (r == 0) {
        if constexpr (Is565) return n;  // every destination word as it is
        return LevelLoop16<Is565, RowKind::Keep, Keyed>(d, s, n, r, key);
    }
    if (r == 15) return LevelLoop16<Is565, RowKind::Take, Keyed>(d, s, n, r, key);
    return LevelLoop16<Is565, RowKind::Scale, Keyed>(d, s, n, r, key);
}

}  // namespace sse2

#if defined(MORVEL_AVX2_ROWS)
namespace avx2 {

template <bool Is565>
MORVEL_TARGET_AVX2 inline __m256i ScaleFields(__m256i w, __m256i m) {
    using F = Fields16<Is565>;
    const __m256i red = _mm256_set1_epi16(static_cast<short>(F::kRed)), green = _mm256_set1_epi16(F::kGreen);
    const __m256i r = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(w, red), m), red);
    const __m256i g = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(w, green), m), green);
    const __m256i b = _mm256_mulhi_epu16(_mm256_and_si256(w, _mm256_set1_epi16(F::kBlue)), m);
    return _mm256_add_epi16(_mm256_add_epi16(r, g), b);
}

template <bool Is565, RowKind K, bool Keyed>
MORVEL_TARGET_AVX2 inline int LevelLoop16(std::uint8_t* d, const std::uint8_t* s, int n, int r, std::uint16_t key) {
    const __m256i colour = _mm256_set1_epi16(static_cast<short>(Fields16<Is565>::kColour));
    const __m256i ms = _mm256_set1_epi16(static_cast<short>(RowFactor(r)));
    const __m256i md = _mm256_set1_epi16(static_cast<short>(RowFactor(15 - r)));
    const __m256i kv = _mm256_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint8_t* dp = d + 2 * i;
        const __m256i dw = Load(dp), sw = Load(s + 2 * i);
        __m256i out;
        if constexpr (K == RowKind::Keep)
            out = _mm256_and_si256(dw, colour);
        else if constexpr (K == RowKind::Take)
            out = _mm256_and_si256(sw, colour);
        else
            out = _mm256_add_epi16(ScaleFields<Is565>(dw, md), ScaleFields<Is565>(sw, ms));
        if constexpr (Keyed) {
            const __m256i keep = _mm256_or_si256(_mm256_cmpeq_epi16(sw, kv), _mm256_cmpeq_epi16(dw, sw));
            out = _mm256_blendv_epi8(out, dw, keep);
        }
        Store(dp, out);
    }
    return i;
}

// Leaves its last (fewer than sixteen) pixels to rows::LevelBlend16.
template <bool Is565, bool Keyed>
MORVEL_TARGET_AVX2 int LevelRow16(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint16_t key) {
    const int r = level >> 4;
    if (r == 0) {
        if constexpr (Is565) return n;
        return LevelLoop16<Is565, RowKind::Keep, Keyed>(d, s, n, r, key);
    }
    if (r == 15) return LevelLoop16<Is565, RowKind::Take, Keyed>(d, s, n, r, key);
    return LevelLoop16<Is565, RowKind::Scale, Keyed>(d, s, n, r, key);
}

}  // namespace avx2
#endif

// The ends of rows (fewer than eight pixels) out of line, as the 32-bit
// rows' ends.
template <bool Is565, bool Keyed>
[[gnu::noinline]] int LevelBlend16Tail(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint16_t key) {
    return PaddedTail<8, 2, 2>(d, s, n, [&](std::uint8_t* dd, const std::uint8_t* ss) {
        sse2::LevelRow16<Is565, Keyed>(dd, ss, 8, level, key);
    });
}

// Destination and source both of the format; level 0..255. Keyed: a
// source word equal to the key, or to its destination word, leaves that
// destination word as it is (the table blend of two equal colours can lose
// a step).

template <bool Is565, bool Keyed = false>
inline int LevelBlend16(bool wide, std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint16_t key = 0) {
#if defined(MORVEL_AVX2_ROWS)
    const int i = wide && n >= 16 ? avx2::LevelRow16<Is565, Keyed>(d, s, n, level, key) : 0;
#else
    (void)wide;
    const int i = 0;
#endif
    const int j = i + sse2::LevelRow16<Is565, Keyed>(d + 2 * i, s + 2 * i, n - i, level, key);
    return j == n ? n : j + LevelBlend16Tail<Is565, Keyed>(d + 2 * j, s + 2 * j, n - j, level, key);
}

}  // namespace blit::rows

#endif

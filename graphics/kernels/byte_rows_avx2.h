#pragma once
// The rows of byte_rows_sse2.h eight pixels at a time in AVX2 registers.
// Each function is compiled for AVX2 on its own (a function attribute, not a
// build flag), so the program still runs on processors without it; a kernel
// calls these only when cpu::Current().avx2 says so, once per row. The
// arithmetic is the SSE2 rows' formula lane for lane, so both paths give the
// same bytes. The rows return how many pixels they did: the add rows finish
// what is left under eight pixels with the SSE2 rows, leaving fewer than four
// to the caller; the blend rows leave their last (fewer than eight) pixels to
// rows::Blend, which hands them to the SSE2 row (a call of the SSE2 row inside
// the AVX2 loop crowded its registers: a tenth slower).

#include <cstdint>

#include "graphics/kernels/byte_rows_sse2.h"

#if defined(MORVEL_SSE2_ROWS) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>

#include "graphics/kernels/cpu_features.h"

#define MORVEL_AVX2_ROWS 1
#define MORVEL_TARGET_AVX2 __attribute__((target("avx2")))

namespace blit::rows::avx2 {

inline bool Enabled() { return cpu::Current().avx2; }

MORVEL_TARGET_AVX2 inline __m256i Load(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
MORVEL_TARGET_AVX2 inline void Store(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

MORVEL_TARGET_AVX2 inline __m256i Div255(__m256i t) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The alpha byte of each pixel in the 16-bit lanes of its channels, for the
// low (unpacklo) or high (unpackhi) half of each 128-bit lane.
MORVEL_TARGET_AVX2 inline __m256i AlphaLo(__m256i b) {
    return _mm256_shuffle_epi8(b, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                                   3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
}
MORVEL_TARGET_AVX2 inline __m256i AlphaHi(__m256i b) {
    return _mm256_shuffle_epi8(b, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                                   11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
}

// Exchanges the first and third byte of each pixel.
template <bool Swap>
MORVEL_TARGET_AVX2 inline __m256i Order(__m256i b) {
    if constexpr (Swap)
        return _mm256_shuffle_epi8(b, _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                                       2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
    else
        return b;
}

// d + w * (s - d) / 255, truncated toward zero, per lane.
MORVEL_TARGET_AVX2 inline __m256i Toward(__m256i d, __m256i s, __m256i w) {
    const __m256i e = _mm256_sub_epi16(s, d);
    const __m256i m = Div255(_mm256_mullo_epi16(w, _mm256_abs_epi16(e)));
    return _mm256_add_epi16(d, _mm256_sign_epi16(m, e));
}

MORVEL_TARGET_AVX2 inline __m256i AlphaBytes() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }
MORVEL_TARGET_AVX2 inline bool AllOpaque(__m256i b) { return _mm256_testc_si256(b, AlphaBytes()); }
MORVEL_TARGET_AVX2 inline bool AllClear(__m256i b) { return _mm256_testz_si256(b, AlphaBytes()); }

// The colour bytes as they are and the fourth byte made `fourth` (0 or 255);
// stored only when that changes something.
MORVEL_TARGET_AVX2 inline void FinishFourth(std::uint8_t* d, std::uint8_t fourth) {
    const __m256i db = Load(d);
    if (fourth == 0) {
        if (!_mm256_testz_si256(db, AlphaBytes())) Store(d, _mm256_andnot_si256(AlphaBytes(), db));
    } else {
        if (!_mm256_testc_si256(db, AlphaBytes())) Store(d, _mm256_or_si256(db, AlphaBytes()));
    }
}

// rows::BlendRow; `fourth` is 0 or 255.
template <Weight W, bool Swap>
MORVEL_TARGET_AVX2 int BlendRow(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint8_t fourth) {
    const __m256i zero = _mm256_setzero_si256(), lv = _mm256_set1_epi16(static_cast<short>(level));
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF), top = _mm256_set1_epi32(static_cast<int>(fourth) << 24);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint8_t* dp = d + 4 * i;
        const __m256i sb = Order<Swap>(Load(s + 4 * i));
        bool opaque = false;
        if constexpr (W != Weight::Level) {
            if (AllClear(sb)) {
                FinishFourth(dp, fourth);
                continue;
            }
            opaque = AllOpaque(sb);
            if (W == Weight::SourceAlpha && opaque) {
                Store(dp, _mm256_or_si256(_mm256_and_si256(sb, colour), top));
                continue;
            }
        }
        __m256i wl = lv, wh = lv;
        if constexpr (W == Weight::SourceAlpha) {
            wl = AlphaLo(sb), wh = AlphaHi(sb);
        } else if constexpr (W == Weight::SourceAlphaTimesLevel) {
            if (!opaque)
                wl = Div255(_mm256_mullo_epi16(AlphaLo(sb), lv)), wh = Div255(_mm256_mullo_epi16(AlphaHi(sb), lv));
        }
        const __m256i db = Load(dp);
        const __m256i lo = Toward(_mm256_unpacklo_epi8(db, zero), _mm256_unpacklo_epi8(sb, zero), wl);
        const __m256i hi = Toward(_mm256_unpackhi_epi8(db, zero), _mm256_unpackhi_epi8(sb, zero), wh);
        Store(dp, _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(lo, hi), colour), top));
    }
    return i;
}

// rows::AddAlphaRow.
template <bool Add, bool ClearFourth>
MORVEL_TARGET_AVX2 int AddAlphaRow(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256(), colour = _mm256_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint8_t* dp = d + 4 * i;
        const __m256i sb = Load(s + 4 * i);
        if (AllClear(sb)) {
            if constexpr (ClearFourth) FinishFourth(dp, 0);
            continue;
        }
        __m256i term = sb;
        if (!AllOpaque(sb)) {
            term = _mm256_packus_epi16(Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sb, zero), AlphaLo(sb))),
                                       Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sb, zero), AlphaHi(sb))));
        }
        term = _mm256_and_si256(term, colour);
        const __m256i db = Load(dp);
        __m256i out = Add ? _mm256_adds_epu8(db, term) : _mm256_subs_epu8(db, term);
        if constexpr (ClearFourth) out = _mm256_and_si256(out, colour);
        Store(dp, out);
    }
    return i + rows::AddAlphaRow<Add, ClearFourth>(d + 4 * i, s + 4 * i, n - i);
}

// Eight destination pixels with term added (or subtracted), saturating.
template <bool Add, bool ClearFourth>
MORVEL_TARGET_AVX2 inline void PutBytes(std::uint8_t* dp, __m256i term) {
    const __m256i db = Load(dp);
    __m256i out = Add ? _mm256_adds_epu8(db, term) : _mm256_subs_epu8(db, term);
    if constexpr (ClearFourth) out = _mm256_andnot_si256(AlphaBytes(), out);
    Store(dp, out);
}

// rows::AddBytesRow, thirty-two pixels (or eight) at a time.
template <bool Add, bool ClearFourth>
MORVEL_TARGET_AVX2 int AddBytesRow(std::uint8_t* d, const std::uint8_t* p, int n) {
    constexpr auto put = &PutBytes<Add, ClearFourth>;
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        std::uint8_t* dp = d + 4 * i;
        const __m256i p0 = Load(p + 4 * i), p1 = Load(p + 4 * i + 32), p2 = Load(p + 4 * i + 64),
                      p3 = Load(p + 4 * i + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(p0, p1), _mm256_or_si256(p2, p3));
        if (_mm256_testz_si256(any, any)) {
            if constexpr (ClearFourth)
                for (int k = 0; k < 4; ++k) FinishFourth(dp + 32 * k, 0);
            continue;
        }
        put(dp, p0), put(dp + 32, p1), put(dp + 64, p2), put(dp + 96, p3);
    }
    for (; i + 8 <= n; i += 8) put(d + 4 * i, Load(p + 4 * i));
    return i + rows::AddBytesRow<Add, ClearFourth>(d + 4 * i, p + 4 * i, n - i);
}

}  // namespace blit::rows::avx2

#endif

#if defined(MORVEL_SSE2_ROWS)
namespace blit::rows {

// Whether the rows below take the AVX2 path; kernels ask once per blit.
inline bool Wide() {
#if defined(MORVEL_AVX2_ROWS)
    return avx2::Enabled();
#else
    return false;
#endif
}

// The ends of rows (fewer than four pixels) out of line: the rows' own loop
// stays as lean as it was, the ends cost a call.
template <Weight W, bool Swap>
[[gnu::noinline]] int BlendTail(std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint8_t fourth) {
    return PaddedTail<4, 4, 4>(
        d, s, n, [&](std::uint8_t* dd, const std::uint8_t* ss) { BlendRow<W, Swap>(dd, ss, 4, level, fourth); });
}
template <bool Add, bool ClearFourth>
[[gnu::noinline]] int AddAlphaTail(std::uint8_t* d, const std::uint8_t* s, int n) {
    return PaddedTail<4, 4, 4>(
        d, s, n, [](std::uint8_t* dd, const std::uint8_t* ss) { AddAlphaRow<Add, ClearFourth>(dd, ss, 4); });
}

template <Weight W, bool Swap>
inline int Blend(bool wide, std::uint8_t* d, const std::uint8_t* s, int n, int level, std::uint8_t fourth) {
#if defined(MORVEL_AVX2_ROWS)
    // The AVX2 row leaves its last pixels (fewer than eight, a whole row of
    // the small blocks transitions scatter) to the SSE2 row, called from here
    // rather than from inside the AVX2 loop.
    const int i = wide && n >= 8 ? avx2::BlendRow<W, Swap>(d, s, n, level, fourth) : 0;
#else
    (void)wide;
    const int i = 0;
#endif
    const int j = i + BlendRow<W, Swap>(d + 4 * i, s + 4 * i, n - i, level, fourth);
    return j == n ? n : j + BlendTail<W, Swap>(d + 4 * j, s + 4 * j, n - j, level, fourth);
}

template <bool Add, bool ClearFourth>
inline int AddAlpha(bool wide, std::uint8_t* d, const std::uint8_t* s, int n) {
#if defined(MORVEL_AVX2_ROWS)
    const int i =
        wide && n >= 8 ? avx2::AddAlphaRow<Add, ClearFourth>(d, s, n) : AddAlphaRow<Add, ClearFourth>(d, s, n);
#else
    (void)wide;
    const int i = AddAlphaRow<Add, ClearFourth>(d, s, n);
#endif
    return i == n ? n : i + AddAlphaTail<Add, ClearFourth>(d + 4 * i, s + 4 * i, n - i);
}

// AddBytesRow over a row; the caller does the last pixels (fewer than four).
template <bool Add, bool ClearFourth>
inline int AddPremultiplied(bool wide, std::uint8_t* d, const std::uint8_t* p, int n) {
#if defined(MORVEL_AVX2_ROWS)
    return wide && n >= 8 ? avx2::AddBytesRow<Add, ClearFourth>(d, p, n) : AddBytesRow<Add, ClearFourth>(d, p, n);
#else
    (void)wide;
    return AddBytesRow<Add, ClearFourth>(d, p, n);
#endif
}

}  // namespace blit::rows
#endif

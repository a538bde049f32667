/*
 * Copies rows of pixels while leaving the destination alone wherever the source matches a key, and
 * also converts or copies rows without a key test. Keyed rows shorter than one 32-byte block go
 * pixel by pixel. Longer ones go block by block: each block yields its output bytes and a key
 * mask, and the mask decides between skipping, storing and merging. A leftover tail is covered by
 * a block laid back over finished pixels, which is why source and destination must not overlap.
 * The SSE2 and AVX2 forms take the same steps.
 */
#include "graphics/kernels/key_rows.h"

#include <cstring>

#if defined(MORVEL_SSE2_ROWS)
#include <immintrin.h>
#endif

namespace blit::keyrows {
namespace {

constexpr int kBlock = 32;  // bytes compared and stored at once

void Pixels16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) {
    for (int i = 0; i < n; ++i) {
        std::uint16_t v;
        // memcpy lets the row start at any byte address; a cast to a 16-bit pointer would need
        // alignment.
        std::memcpy(&v, s + 2 * i, 2);
        if (v != key) std::memcpy(d + 2 * i, &v, 2);
    }
}

void Pixels32(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t v;
        std::memcpy(&v, s + 4 * i, 4);
        // w.key must already be masked: a key bit outside keyMask could never match, and every
        // pixel would be copied. With keyMask 0x00FFFFFF and key 0x0000FF00, the pixel 0x8000FF00
        // is skipped whatever its top byte.
        if ((v & w.keyMask) == w.key) continue;
        // With keep 0x00FFFFFF and set 0xFF000000, 0x12345678 becomes 0xFF345678.
        v = (v & w.keep) | w.set;
        std::memcpy(d + 4 * i, &v, 4);
    }
}

}  // namespace

#if defined(MORVEL_SSE2_ROWS)
namespace {

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// One block as two 16-byte halves: the bytes to store, and all-ones lanes
// where the source pixel is a key pixel.
struct Block {
    __m128i outA, outB, keyA, keyB;
};

// One bit per byte, keyA in the low half, so a key pixel sets two or four neighbouring bits. If
// only the sixth four-byte pixel is a key (bytes 20 to 23), the mask is 0x00F00000.
inline unsigned KeyMask(const Block& b) {
    return static_cast<unsigned>(_mm_movemask_epi8(b.keyA)) | static_cast<unsigned>(_mm_movemask_epi8(b.keyB)) << 16;
}

// Key lanes keep the destination, the others take the block's bytes; `mask`
// is KeyMask(b).
inline void Put(std::uint8_t* d, const Block& b, unsigned mask) {
    if (mask == 0xFFFFFFFFu) return;
    // Without key pixels the destination need not be read at all.
    if (mask == 0) {
        Store(d, b.outA);
        Store(d + 16, b.outB);
        return;
    }
    // Key lanes are all ones, so the AND keeps the old bytes and the AND-NOT the new ones. Key
    // pixels are therefore rewritten with their own value, not left unwritten.
    const __m128i oldA = Load(d), oldB = Load(d + 16);
    Store(d, _mm_or_si128(_mm_and_si128(b.keyA, oldA), _mm_andnot_si128(b.keyA, b.outA)));
    Store(d + 16, _mm_or_si128(_mm_and_si128(b.keyB, oldB), _mm_andnot_si128(b.keyB, b.outB)));
}

// Walks a row of `bytes` bytes (at least one block) two blocks at a time, so
// a stretch of key pixels costs one test per 64 bytes. The last block is laid
// to end on the row's end, overlapping the one before: a pixel done twice
// comes out the same, since source and destination never overlap.
template <class Compute>
inline void Blocks(std::uint8_t* d, const std::uint8_t* s, int bytes, Compute compute) {
    int o = 0;
    // For 100 bytes, this loop does 0 to 63, the single block 64 to 95, and the final one 68 to
    // 99.
    for (; o + 2 * kBlock <= bytes; o += 2 * kBlock) {
        const Block x = compute(s + o), y = compute(s + o + kBlock);
        const unsigned mx = KeyMask(x), my = KeyMask(y);
        // The AND is all ones only when both masks are, so one test covers both blocks.
        if ((mx & my) == 0xFFFFFFFFu) continue;
        Put(d + o, x, mx);
        Put(d + o + kBlock, y, my);
    }
    if (o + kBlock <= bytes) {
        const Block x = compute(s + o);
        Put(d + o, x, KeyMask(x));
        o += kBlock;
    }
    if (o < bytes) {
        // The row length and the block size are both multiples of the pixel size, so the shifted
        // block still starts on a pixel and its lanes line up.
        const Block x = compute(s + bytes - kBlock);
        Put(d + bytes - kBlock, x, KeyMask(x));
    }
}

}  // namespace

void Copy16Sse2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) {
    // Under 16 pixels, a block laid to end on the row's end would start before the row.
    if (2 * n < kBlock) return Pixels16(d, s, n, key);
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    Blocks(d, s, 2 * n, [k](const std::uint8_t* p) {
        const __m128i a = Load(p), b = Load(p + 16);
        return Block{a, b, _mm_cmpeq_epi16(a, k), _mm_cmpeq_epi16(b, k)};
    });
}

void Copy32Sse2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) {
    if (4 * n < kBlock) return Pixels32(d, s, n, w);
    const __m128i mask = _mm_set1_epi32(static_cast<int>(w.keyMask)), key = _mm_set1_epi32(static_cast<int>(w.key));
    // These values make the conversion an identity, so the general path below would store the same
    // bytes with extra work per block.
    if (w.keep == 0xFFFFFFFFu && w.set == 0) {
        // One format into itself: the source bytes as they are.
        Blocks(d, s, 4 * n, [&](const std::uint8_t* p) {
            const __m128i a = Load(p), b = Load(p + 16);
            return Block{a, b, _mm_cmpeq_epi32(_mm_and_si128(a, mask), key),
                         _mm_cmpeq_epi32(_mm_and_si128(b, mask), key)};
        });
        return;
    }
    const __m128i keep = _mm_set1_epi32(static_cast<int>(w.keep)), set = _mm_set1_epi32(static_cast<int>(w.set));
    Blocks(d, s, 4 * n, [&](const std::uint8_t* p) {
        const __m128i a = Load(p), b = Load(p + 16);
        // The key test reads the source as loaded, not the converted bytes, because keep and set
        // may change bits that the mask looks at.
        return Block{_mm_or_si128(_mm_and_si128(a, keep), set), _mm_or_si128(_mm_and_si128(b, keep), set),
                     _mm_cmpeq_epi32(_mm_and_si128(a, mask), key), _mm_cmpeq_epi32(_mm_and_si128(b, mask), key)};
    });
}

namespace {

// The AVX2 rows mirror the SSE2 ones with one 32-byte register per block.
// They are written out rather than passed lambdas: a lambda's body would not
// be compiled for AVX2.
#define MORVEL_AVX2 __attribute__((target("avx2")))

// Each helper carries the attribute itself: in a build without AVX2 as its baseline, the 256-bit
// intrinsics compile only inside functions that target it.
MORVEL_AVX2 inline __m256i Load256(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
MORVEL_AVX2 inline void Store256(std::uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
MORVEL_AVX2 inline void Put256(std::uint8_t* d, __m256i out, __m256i isKey) {
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(isKey));
    if (mask == 0xFFFFFFFFu) return;
    if (mask == 0) return Store256(d, out);
    // The blend takes its second operand where the mask byte's top bit is set, so key lanes get
    // the destination's bytes back.
    Store256(d, _mm256_blendv_epi8(out, Load256(d), isKey));
}

// Four-byte pixels; two-byte pixels use the same with a 16-bit compare and
// no mask (Wide16 below).
struct Word256 {
    // The four fields of Word32, each repeated over eight lanes once per row.
    __m256i mask, key, keep, set;
};

MORVEL_AVX2 inline __m256i Out32(__m256i v, const Word256& w) {
    return _mm256_or_si256(_mm256_and_si256(v, w.keep), w.set);
}
MORVEL_AVX2 inline __m256i IsKey32(__m256i v, const Word256& w) {
    return _mm256_cmpeq_epi32(_mm256_and_si256(v, w.mask), w.key);
}

// Needs at least 32 bytes, which Copy32Avx2 ensures, since the last block is addressed back from
// the row's end.
MORVEL_AVX2 void Copy32Blocks(std::uint8_t* d, const std::uint8_t* s, int bytes, const Word256& w) {
    int o = 0;
    for (; o + 2 * kBlock <= bytes; o += 2 * kBlock) {
        const __m256i a = Load256(s + o), b = Load256(s + o + kBlock);
        const __m256i ka = IsKey32(a, w), kb = IsKey32(b, w);
        // The 32 mask bits come back as a signed int, so all ones reads as -1.
        if (_mm256_movemask_epi8(_mm256_and_si256(ka, kb)) == -1) continue;
        Put256(d + o, Out32(a, w), ka);
        Put256(d + o + kBlock, Out32(b, w), kb);
    }
    if (o + kBlock <= bytes) {
        const __m256i a = Load256(s + o);
        Put256(d + o, Out32(a, w), IsKey32(a, w));
        o += kBlock;
    }
    if (o < bytes) {
        const __m256i a = Load256(s + bytes - kBlock);
        Put256(d + bytes - kBlock, Out32(a, w), IsKey32(a, w));
    }
}

// Compares in 16-bit lanes, so each pixel is judged apart from its neighbour. The loaded bytes are
// also the output, as no conversion applies.
MORVEL_AVX2 void Copy16Blocks(std::uint8_t* d, const std::uint8_t* s, int bytes, __m256i k) {
    int o = 0;
    for (; o + 2 * kBlock <= bytes; o += 2 * kBlock) {
        const __m256i a = Load256(s + o), b = Load256(s + o + kBlock);
        const __m256i ka = _mm256_cmpeq_epi16(a, k), kb = _mm256_cmpeq_epi16(b, k);
        if (_mm256_movemask_epi8(_mm256_and_si256(ka, kb)) == -1) continue;
        Put256(d + o, a, ka);
        Put256(d + o + kBlock, b, kb);
    }
    if (o + kBlock <= bytes) {
        const __m256i a = Load256(s + o);
        Put256(d + o, a, _mm256_cmpeq_epi16(a, k));
        o += kBlock;
    }
    if (o < bytes) {
        const __m256i a = Load256(s + bytes - kBlock);
        Put256(d + bytes - kBlock, a, _mm256_cmpeq_epi16(a, k));
    }
}

}  // namespace

// A non-zero n must be at least 32: below that, n - kBlock wraps around and the last copy leaves
// the buffers. For 200 bytes, the first loop does 128, the second reaches 192, and the last block
// covers 168 to 199. Like the other AVX2 forms, call it only where the processor has AVX2.
MORVEL_AVX2 void CopyBytesAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 * kBlock <= n; i += 4 * kBlock) {
        const __m256i a = Load256(s + i), b = Load256(s + i + kBlock), c = Load256(s + i + 2 * kBlock),
                      e = Load256(s + i + 3 * kBlock);
        Store256(d + i, a);
        Store256(d + i + kBlock, b);
        Store256(d + i + 2 * kBlock, c);
        Store256(d + i + 3 * kBlock, e);
    }
    for (; i + kBlock <= n; i += kBlock) Store256(d + i, Load256(s + i));
    if (i < n) Store256(d + n - kBlock, Load256(s + n - kBlock));
}

MORVEL_AVX2 void Copy16Avx2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) {
    if (2 * n < kBlock) return Pixels16(d, s, n, key);
    Copy16Blocks(d, s, 2 * n, _mm256_set1_epi16(static_cast<short>(key)));
}

MORVEL_AVX2 void Copy32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) {
    if (4 * n < kBlock) return Pixels32(d, s, n, w);
    const Word256 v{_mm256_set1_epi32(static_cast<int>(w.keyMask)), _mm256_set1_epi32(static_cast<int>(w.key)),
                    _mm256_set1_epi32(static_cast<int>(w.keep)), _mm256_set1_epi32(static_cast<int>(w.set))};
    Copy32Blocks(d, s, 4 * n, v);
}

// Writes every pixel and never looks at key or keyMask, so it suits only runs known to hold no key
// pixel.
MORVEL_AVX2 void Convert32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) {
    const int bytes = 4 * n;
    if (bytes < kBlock) return Convert32Sse2(d, s, n, w);
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(w.keep)), set = _mm256_set1_epi32(static_cast<int>(w.set));
    int o = 0;
    for (; o + kBlock <= bytes; o += kBlock)
        Store256(d + o, _mm256_or_si256(_mm256_and_si256(Load256(s + o), keep), set));
    if (o < bytes) {
        // Ten pixels are 40 bytes: one block at 0, then one at 8. The 24 bytes done twice come out
        // the same, because they are computed from the source again.
        o = bytes - kBlock;
        Store256(d + o, _mm256_or_si256(_mm256_and_si256(Load256(s + o), keep), set));
    }
}

#undef MORVEL_AVX2

#else  // no SSE2: the per-pixel rows stand in for every form

void Copy16Sse2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) { Pixels16(d, s, n, key); }
void Copy16Avx2(std::uint8_t* d, const std::uint8_t* s, int n, std::uint16_t key) { Pixels16(d, s, n, key); }
void Copy32Sse2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) { Pixels32(d, s, n, w); }
void Copy32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) { Pixels32(d, s, n, w); }
void Convert32Avx2(std::uint8_t* d, const std::uint8_t* s, int n, const Word32& w) { Convert32Sse2(d, s, n, w); }
// This form takes any length, but shared callers must still keep to the vector form's minimum of
// 32 bytes.
void CopyBytesAvx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) { std::memcpy(d, s, n); }

#endif

}  // namespace blit::keyrows

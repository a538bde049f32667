/*
 * Plans and runs the shuffles that copy stretched rows of two-byte or four-byte pixels. The
 * constructor turns the column table into a window start and a shuffle control for each group of
 * eight destination pixels, and Row applies that plan to one source row after another. Groups that
 * do not fit a window, and the pixels after the last full group, are copied singly by Pixels. The
 * table is kept by pointer, so it must outlive the object.
 */
#include "graphics/kernels/stretch_rows.h"

#include <algorithm>
#include <cstring>

#include "graphics/kernels/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MORVEL_STRETCH_SHUFFLES 1
#endif

namespace blit {
namespace {

constexpr int kGroup = 8;  // destination pixels per shuffle, source pixels per window

template <int Bytes>
void Pixels(std::uint8_t* d, const std::uint8_t* sRow, const std::int32_t* cols, int first, int end) {
    for (int i = first; i < end; ++i)
        std::memcpy(d + i * Bytes, sRow + static_cast<std::ptrdiff_t>(cols[i]) * Bytes, Bytes);
}

}  // namespace

StretchShuffles::StretchShuffles(const std::int32_t* cols, int width, int srcWidth, int bytesPerPixel)
    : cols_(cols), width_(width), bytes_(bytesPerPixel) {
#if MORVEL_STRETCH_SHUFFLES
    // An early return leaves base_ empty, which is what Usable() reports. A source under eight
    // pixels would also make the window start below negative and confuse it with the -1 marker.
    if (!cpu::Current().avx2 || (bytes_ != 2 && bytes_ != 4) || srcWidth < kGroup || width < kGroup) return;
    const int groups = width / kGroup;
    base_.resize(static_cast<std::size_t>(groups));
    control_.resize(static_cast<std::size_t>(groups) * kGroup * bytes_);
    for (int g = 0; g < groups; ++g) {
        const std::int32_t* c = cols + g * kGroup;
        // Takes the real minimum and maximum, so the columns need not ascend within a group.
        const auto [low, high] = std::minmax_element(c, c + kGroup);
        // The window ends inside the source row even at its right end.
        const std::int32_t base = std::min(*low, srcWidth - kGroup);
        // With srcWidth 20 and columns 14 to 18, base is pulled back from 14 to 12 and the
        // farthest pick is 6, which fits. Halving a row gives columns 0, 2, ... 14: the pick of 14
        // is outside the window, so the group is marked for single copies and its control bytes
        // stay unused.
        if (*high - base >= kGroup) {
            base_[g] = -1;
            continue;
        }
        base_[g] = base;
        std::uint8_t* control = control_.data() + static_cast<std::ptrdiff_t>(g) * kGroup * bytes_;
        for (int k = 0; k < kGroup; ++k) {
            const int at = c[k] - base;
            // The control matches the instruction that will read it. For a pick of 3, two-byte
            // pixels need the byte indices 6 and 7, four-byte pixels the single index 3.
            if (bytes_ == 2) {
                // Byte picks within a 16-byte lane.
                control[2 * k] = static_cast<std::uint8_t>(2 * at);
                control[2 * k + 1] = static_cast<std::uint8_t>(2 * at + 1);
            } else {
                // A 32-bit lane index.
                const std::int32_t lane = at;
                std::memcpy(control + 4 * k, &lane, 4);
            }
        }
    }
#else
    (void)srcWidth;
#endif
}

#if MORVEL_STRETCH_SHUFFLES
namespace {

// Enables AVX2 for the marked functions alone, so they may run only after the constructor's CPU
// check has passed.
#define MORVEL_AVX2 __attribute__((target("avx2")))

MORVEL_AVX2 void Row16(std::uint8_t* d, const std::uint8_t* s, const std::int32_t* cols, int width,
                       const std::int32_t* base, const std::uint8_t* control) {
    const int groups = width / kGroup;
    int g = 0;
    // The byte shuffle cannot cross 128-bit lanes, so each lane gets its own group's window and
    // two groups go through at once.
    for (; g + 2 <= groups; g += 2) {
        const std::int32_t b0 = base[g], b1 = base[g + 1];
        std::uint8_t* out = d + g * kGroup * 2;
        // Starts of planned windows are not negative, so the sign bit is set only if at least one
        // group is marked -1. Both groups then go pixel by pixel.
        if ((b0 | b1) < 0) {
            Pixels<2>(d, s, cols, g * kGroup, (g + 2) * kGroup);
            continue;
        }
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * static_cast<std::ptrdiff_t>(b0)));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * static_cast<std::ptrdiff_t>(b1)));
        const __m256i window = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
        const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(control + g * 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_shuffle_epi8(window, pick));
    }
    // An odd number of groups leaves one, done with a single 128-bit window.
    if (g < groups) {
        if (base[g] < 0) {
            Pixels<2>(d, s, cols, g * kGroup, (g + 1) * kGroup);
        } else {
            const __m128i window =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * static_cast<std::ptrdiff_t>(base[g])));
            const __m128i pick = _mm_loadu_si128(reinterpret_cast<const __m128i*>(control + g * 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + g * kGroup * 2), _mm_shuffle_epi8(window, pick));
        }
    }
    Pixels<2>(d, s, cols, groups * kGroup, width);
}

MORVEL_AVX2 void Row32(std::uint8_t* d, const std::uint8_t* s, const std::int32_t* cols, int width,
                       const std::int32_t* base, const std::uint8_t* control) {
    const int groups = width / kGroup;
    for (int g = 0; g < groups; ++g) {
        if (base[g] < 0) {
            Pixels<4>(d, s, cols, g * kGroup, (g + 1) * kGroup);
            continue;
        }
        // This permute picks 32-bit pixels across the whole register, so one window of eight fills
        // it and groups need no pairing.
        const __m256i window =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * static_cast<std::ptrdiff_t>(base[g])));
        const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(control + g * 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + g * 32), _mm256_permutevar8x32_epi32(window, pick));
    }
    Pixels<4>(d, s, cols, groups * kGroup, width);
}

#undef MORVEL_AVX2

}  // namespace
#endif

// Call only when Usable() is true: the plan is read here without another check, and any size other
// than two is taken as four.
void StretchShuffles::Row(std::uint8_t* d, const std::uint8_t* sRow) const {
#if MORVEL_STRETCH_SHUFFLES
    if (bytes_ == 2)
        Row16(d, sRow, cols_, width_, base_.data(), control_.data());
    else
        Row32(d, sRow, cols_, width_, base_.data(), control_.data());
#else
    (void)d;
    (void)sRow;
#endif
}

}  // namespace blit

#include "game/transitions/blend16.h"

#include <algorithm>
#include <mutex>

#include "game/transitions/game_screen.h"
#include "graphics/blend_tables.h"
#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/cross_fade16_rows.h"
#include "graphics/surface.h"

std::uint16_t BlendTable5[16][32][32];
std::uint16_t BlendTable6[16][64][64];

void InitBlend16Tables() {
    static std::once_flag built;
    std::call_once(built, [] {
        for (int k = 0; k < 16; ++k) {
            for (int a = 0; a < 64; ++a) {
                for (int b = 0; b < 64; ++b) {
                    const auto value = static_cast<std::uint16_t>((a * (16 - k) + b * k) / 16);
                    BlendTable6[k][a][b] = value;
                    if (a < 32 && b < 32) BlendTable5[k][a][b] = value;
                }
            }
        }
    });
}

namespace {

// One picture's place on the destination row: destination columns
// [left, right) show picture columns from (left - origin).
struct Placement {
    const CSurfaceInfo* info;
    long long origin;
    int left, right;
};

Placement Place(const CSurfaceInfo* info, int centreX, int limit) {
    const long long half = info->width / 2;
    const long long left = std::clamp<long long>(centreX - half, 0, limit);
    const long long right = std::clamp<long long>(centreX + half, 0, limit);
    return {info, centreX - half, static_cast<int>(left), static_cast<int>(std::max(left, right))};
}

// The picture's pixel under destination column x of row y is at
// SourceRow(p, y) + 4 * (x - p.origin); only columns of [left, right) are
// read, which lie on the picture.
const std::uint8_t* SourceRow(const Placement& p, int y) { return p.info->PixelAddress(0, y); }

// 24- and 32-bit destinations: per colour byte, the source weighted by its
// alpha times the picture's weight. A fourth byte is left as it is.
void BlendOne32(std::uint8_t* d, const std::uint8_t* s, int weight) {
    const int w = (s[3] * weight) >> 8;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * w + d[c] * (255 - w)) >> 8);
}

void BlendTwo32(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* t, int level) {
    const int w1 = (f[3] * (255 - level)) >> 8;
    const int w2 = (t[3] * level) >> 8;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((f[c] * w1 + t[c] * w2 + d[c] * (255 - w1 - w2)) >> 8);
}

// 16-bit destinations: sources hold the colour in their low word and a 4-bit
// alpha in the low nibble of their third byte.
std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void PutWord(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

struct Blend16 {
    const std::uint16_t (*level)[65536];
    bool is565;
    int k;        // the weight of to in sixteenths
    bool vector;  // the vector rows are on (not under MORVEL_KERNELS=scalar)

    void One(std::uint8_t* d, const std::uint8_t* s, int weight) const {
        const int a = std::min(((s[2] & 0x0F) * weight) >> 8, 15);
        PutWord(d, static_cast<std::uint16_t>(level[a][Word(s)] + level[15 - a][Word(d)]));
    }

    void Two(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* t, int weightTo) const {
        if ((f[2] & 0x0F) + (t[2] & 0x0F) != 30) {
            One(d, f, 255 - weightTo);
            One(d, t, weightTo);
            return;
        }
        const std::uint16_t a = Word(f), b = Word(t);
        const int redShift = is565 ? 11 : 10;
        const int greenMask = is565 ? 0x3F : 0x1F;
        const int r = BlendTable5[k][(a >> redShift) & 0x1F][(b >> redShift) & 0x1F];
        const int g = BlendTable6[k][(a >> 5) & greenMask][(b >> 5) & greenMask];
        const int bl = BlendTable5[k][a & 0x1F][b & 0x1F];
        PutWord(d, static_cast<std::uint16_t>(r << redShift | g << 5 | bl));
    }

    // The same over the first pixels of a span, eight at a time where the
    // processor has vector rows; return how many they did.
    int OneRow(std::uint8_t* d, const std::uint8_t* s, int n, int weight) const {
#if defined(MORVEL_SSE2_ROWS)
        if (!vector) return 0;
        return is565 ? blit::rows::sse2::CrossFadeOne16<true>(d, s, n, weight)
                     : blit::rows::sse2::CrossFadeOne16<false>(d, s, n, weight);
#else
        (void)d, (void)s, (void)n, (void)weight, (void)vector;
        return 0;
#endif
    }
    int TwoRow(std::uint8_t* d, const std::uint8_t* f, const std::uint8_t* t, int n, int level) const {
#if defined(MORVEL_SSE2_ROWS)
        if (!vector) return 0;
        return is565 ? blit::rows::sse2::CrossFadeTwo16<true>(d, f, t, n, level, k)
                     : blit::rows::sse2::CrossFadeTwo16<false>(d, f, t, n, level, k);
#else
        (void)d, (void)f, (void)t, (void)n, (void)level, (void)vector;
        return 0;
#endif
    }
};

// Locks the distinct descriptors among the three; unlocks on leaving.
class ThreeLocks {
public:
    ThreeLocks(CSurfaceInfo* a, CSurfaceInfo* b, CSurfaceInfo* c) {
        for (CSurfaceInfo* info : {a, b, c}) {
            if (std::find(held_, held_ + count_, info) != held_ + count_) continue;
            if (info->Lock() != 0) {
                ok_ = false;
                return;
            }
            held_[count_++] = info;
        }
    }
    ~ThreeLocks() {
        while (count_ > 0) held_[--count_]->Unlock();
    }
    bool ok() const { return ok_; }

private:
    CSurfaceInfo* held_[3] = {};
    int count_ = 0;
    bool ok_ = true;
};

}  // namespace

void BlendSurface16(CSurface* from, CSurface* to, CSurface* dst, std::uint8_t level, int centreX, int top, int bottom) {
    if (!from || !to || !dst) return;
    InitBlend16Tables();
    CSurfaceInfo* fromInfo = from->GetSurfaceInfo();
    CSurfaceInfo* toInfo = to->GetSurfaceInfo();
    CSurfaceInfo* dstInfo = dst->GetSurfaceInfo();
    if (fromInfo->GetBytesPerPixel() != 4 || toInfo->GetBytesPerPixel() != 4) return;
    const SurfaceType dstType = dstInfo->type;
    const int dstBytes = dstInfo->GetBytesPerPixel();
    const bool wide = dstBytes == 3 || (dstBytes == 4 && dstType != Argb565 && dstType != Argb555);
    const bool sixteen = dstType == Rgb565 || dstType == Rgb555 || dstType == Argb565 || dstType == Argb555;
    if (!wide && !sixteen) return;

    ThreeLocks locks(fromInfo, toInfo, dstInfo);
    if (!locks.ok() || !fromInfo->bits || !toInfo->bits || !dstInfo->bits) return;

    const int limit = std::min(game_screen::kWidth, dstInfo->width);
    const Placement f = Place(fromInfo, centreX, limit);
    const Placement t = Place(toInfo, centreX, limit);
    const bool fromOuter = fromInfo->width >= toInfo->width;
    const Placement& outer = fromOuter ? f : t;
    const Placement& inner = fromOuter ? t : f;
    const int outerWeight = fromOuter ? 255 - level : level;
    const int firstRow = std::max(top, 0);
    const int endRow = std::min({bottom, fromInfo->height, toInfo->height, dstInfo->height});

    const Blend16 blend16{dstType == Rgb565 || dstType == Argb565 ? Level565Table : Level555Table,
                          dstType == Rgb565 || dstType == Argb565, level * 15 / 255, blit::VectorForms()};
    // Each row in three spans: the outer picture alone, both, the outer alone.
    // A span is worked by one(d, s, n, weight) or two(d, f, t, n).
    const auto rows = [&](int bytes, auto one, auto two) {
        for (int y = firstRow; y < endRow; ++y) {
            std::uint8_t* d = dstInfo->PixelAddress(0, y);
            const std::uint8_t* o = SourceRow(outer, y);
            const std::uint8_t* fr = SourceRow(f, y);
            const std::uint8_t* tr = SourceRow(t, y);
            const auto at = [](const std::uint8_t* row, const Placement& p, int x) { return row + 4 * (x - p.origin); };
            const auto alone = [&](int from, int to) {
                if (from < to) one(d + from * bytes, at(o, outer, from), to - from, outerWeight);
            };
            alone(outer.left, inner.left);
            if (inner.left < inner.right)
                two(d + inner.left * bytes, at(fr, f, inner.left), at(tr, t, inner.left), inner.right - inner.left);
            alone(inner.right, outer.right);
        }
    };
    if (wide) {
        rows(
            dstBytes,
            [&](std::uint8_t* d, const std::uint8_t* s, int n, int weight) {
                for (int i = 0; i < n; ++i) BlendOne32(d + i * dstBytes, s + 4 * i, weight);
            },
            [&](std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, int n) {
                for (int i = 0; i < n; ++i) BlendTwo32(d + i * dstBytes, a + 4 * i, b + 4 * i, level);
            });
    } else {
        rows(
            2,
            [&](std::uint8_t* d, const std::uint8_t* s, int n, int weight) {
                for (int i = blend16.OneRow(d, s, n, weight); i < n; ++i) blend16.One(d + 2 * i, s + 4 * i, weight);
            },
            [&](std::uint8_t* d, const std::uint8_t* a, const std::uint8_t* b, int n) {
                for (int i = blend16.TwoRow(d, a, b, n, level); i < n; ++i)
                    blend16.Two(d + 2 * i, a + 4 * i, b + 4 * i, level);
            });
    }
}

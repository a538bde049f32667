#include "graphics/general_effect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/surface_info.h"

namespace {

using pixel::Format;
using pixel::Rgba8;

struct EffectArgs {
    std::uint32_t op;
    Rect r;
    std::uint32_t fillColor;
    std::uint8_t level;
    std::uint32_t color;
    std::int32_t blockSize;
};

// The colour 0xAARRGGBB as the surface stores it, read back as 8-bit forms:
// the channel precision the surface can hold.
template <SurfaceType T>
Rgba8 ColorInFormat(std::uint32_t color) {
    std::uint8_t bytes[4] = {};
    const Rgba8 c{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                  static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 24)};
    Format<T>::Store(bytes, c);
    return Format<T>::Load(bytes);
}

template <SurfaceType T, class PixelFn>
void ForEachPixel(CSurfaceInfo& info, const Rect& r, PixelFn fn) {
    constexpr int kBytes = Format<T>::kBytes;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* p = info.PixelAddress(r.left, y);
        for (int x = r.left; x < r.right; ++x, p += kBytes) fn(p);
    }
}

// Fills the rectangle with the pixel `value` of Bytes (2 or 4) bytes: a
// row of the same byte is one memset, else the word is stored pixel by
// pixel from a register, which the compiler turns into wide stores.
template <int Bytes>
void FillWords(CSurfaceInfo& info, const Rect& r, const std::uint8_t* value) {
    using Word = std::conditional_t<Bytes == 4, std::uint32_t, std::uint16_t>;
    Word word;
    std::memcpy(&word, value, Bytes);
    const bool sameBytes = std::all_of(value, value + Bytes, [&](std::uint8_t b) { return b == value[0]; });
    if (r.right <= r.left) return;
    const std::size_t width = std::size_t(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t* p = info.PixelAddress(r.left, y);
        if (sameBytes) {
            std::memset(p, value[0], width * Bytes);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) std::memcpy(p + x * Bytes, &word, Bytes);
    }
}

// Writes the colour channels; the alpha byte, the unused fourth byte and the
// pad byte follow the rule of each operation, set by the caller.
template <SurfaceType T>
void StoreKeepingExtra(std::uint8_t* p, Rgba8 c) {
    if constexpr (T == Argb565 || T == Argb555) {
        const std::uint8_t alpha = p[2];
        Format<T>::Store(p, c);
        p[2] = alpha;
    } else if constexpr (T == Xrgb8888 || T == Xbgr8888) {
        const std::uint8_t fourth = p[3];
        Format<T>::Store(p, c);
        p[3] = fourth;
    } else {
        Format<T>::Store(p, c);
    }
}

// EffectOp_Fill: the descriptor's fill colour as the surface stores it.
template <SurfaceType T>
void Fill(CSurfaceInfo& info, const EffectArgs& a) {
    using F = Format<T>;
    std::uint8_t value[4] = {};
    F::Store(value, Rgba8{static_cast<std::uint8_t>(a.fillColor >> 16), static_cast<std::uint8_t>(a.fillColor >> 8),
                          static_cast<std::uint8_t>(a.fillColor), static_cast<std::uint8_t>(a.fillColor >> 24)});
    if constexpr (F::kCopyBytes == F::kBytes && (F::kBytes == 2 || F::kBytes == 4)) {
        // Whole pixels of 2 or 4 bytes: a row is one run of the same word
        // (the screen is cleared this way every frame).
        FillWords<F::kBytes>(info, a.r, value);
    } else {
        ForEachPixel<T>(info, a.r, [&](std::uint8_t* p) { std::memcpy(p, value, F::kCopyBytes); });
    }
}

// EffectOp_Fade: each colour channel times level / 255.
template <SurfaceType T>
void Fade(CSurfaceInfo& info, const EffectArgs& a) {
    using F = Format<T>;
    const int L = a.level;
    if constexpr (T == Rgb565 || T == Rgb555) {
        const std::uint16_t* row = (T == Rgb565 ? Level565Table : Level555Table)[L >> 4];
        ForEachPixel<T>(info, a.r, [&](std::uint8_t* p) { pixel::Store16(p, row[pixel::Load16(p)]); });
    } else {
        ForEachPixel<T>(info, a.r, [&](std::uint8_t* p) {
            Rgba8 c = F::Load(p);
            c.r = MulTable[L][c.r];
            c.g = MulTable[L][c.g];
            c.b = MulTable[L][c.b];
            c.a = 255;
            if constexpr (T == Argb565 || T == Argb555)
                StoreKeepingExtra<T>(p, c);
            else
                F::Store(p, c);  // Argb32 alpha 255; unused byte 0
        });
    }
}

// EffectOp_AddColor (kAdd) and EffectOp_SubColor: the colour added to or
// taken from each channel, saturating. On the 8-bit forms of the stored
// precision, a clamp at 255 saturates each field at its own maximum.
template <SurfaceType T, bool kAdd>
void ShiftColor(CSurfaceInfo& info, const EffectArgs& a) {
    using F = Format<T>;
    const Rgba8 k = ColorInFormat<T>(a.color);
    auto sat = [](int d, int s) { return static_cast<std::uint8_t>(kAdd ? std::min(d + s, 255) : std::max(d - s, 0)); };
    ForEachPixel<T>(info, a.r, [&](std::uint8_t* p) {
        Rgba8 c = F::Load(p);
        c.r = sat(c.r, k.r);
        c.g = sat(c.g, k.g);
        c.b = sat(c.b, k.b);
        c.a = 255;
        if constexpr (T == Argb8888 || T == Abgr8888)
            F::Store(p, c);
        else
            StoreKeepingExtra<T>(p, c);
    });
}

// EffectOp_Invert: every colour bit flipped.
template <SurfaceType T>
void Invert(CSurfaceInfo& info, const EffectArgs& a) {
    constexpr bool kAlpha16 = T == Argb565 || T == Argb555;
    ForEachPixel<T>(info, a.r, [&](std::uint8_t* p) {
        if constexpr (T == Rgb565 || T == Rgb555 || kAlpha16) {
            const std::uint16_t mask = T == Rgb555 ? 0x7FFF : 0xFFFF;
            pixel::Store16(p, static_cast<std::uint16_t>(pixel::Load16(p) ^ mask));
            if constexpr (kAlpha16) p[2] = 15;
        } else {
            p[0] = static_cast<std::uint8_t>(~p[0]);
            p[1] = static_cast<std::uint8_t>(~p[1]);
            p[2] = static_cast<std::uint8_t>(~p[2]);
            if constexpr (T == Argb8888 || T == Abgr8888) p[3] = 0;
        }
    });
}

// EffectOp_Mosaic: blocks of blockSize pixels square, each its top left
// pixel.
template <SurfaceType T>
void Mosaic(CSurfaceInfo& info, const EffectArgs& a) {
    using F = Format<T>;
    // A block of one pixel is that pixel: nothing changes (the mosaic's
    // last steps, every pixel a block).
    if (a.blockSize == 1) return;
    // 64-bit block corners: a huge block size must not wrap.
    const std::int64_t s = a.blockSize;
    const int left = a.r.left, right = a.r.right, width = right - left;
    const auto blocks = static_cast<std::size_t>((width + s - 1) / s);
    std::vector<std::array<std::uint8_t, 4>> samples(blocks);
    for (std::int64_t by = a.r.top; by < a.r.bottom; by += s) {
        const int top = static_cast<int>(by);
        const int bottom = static_cast<int>(std::min<std::int64_t>(by + s, a.r.bottom));
        // Blocks do not overlap, so sampling a row of them first reads what
        // sampling each just before it is written would.
        const std::uint8_t* first = info.PixelAddress(left, top);
        for (std::size_t i = 0; i < blocks; ++i)
            std::memcpy(samples[i].data(), first + static_cast<std::int64_t>(i) * s * F::kBytes, F::kBytes);
        for (int y = top; y < bottom; ++y) {
            std::uint8_t* p = info.PixelAddress(left, y);
            if (y > top && F::kCopyBytes == F::kBytes) {
                // Whole pixels: the block row's first row again.
                std::memcpy(p, info.PixelAddress(left, top), static_cast<std::size_t>(width) * F::kBytes);
                continue;
            }
            int x = left;
            for (std::size_t i = 0; i < blocks; ++i) {
                const int end = static_cast<int>(std::min<std::int64_t>(x + s, right));
                for (; x < end; ++x, p += F::kBytes) std::memcpy(p, samples[i].data(), F::kCopyBytes);
            }
        }
    }
}

using Effect = void (*)(CSurfaceInfo&, const EffectArgs&);
constexpr std::size_t kEffectOps = EffectOp_Mosaic + 1;

// The effects of a surface type by operation number, each put at its
// operation's name, so that the order of the list cannot go wrong; `placed`
// marks the operations given one (a function's address compared with null
// is no constant under the sanitizers, a mark is).
struct EffectTable {
    std::array<Effect, kEffectOps> effects{};
    unsigned placed = 0;

    constexpr void Place(std::size_t op, Effect effect) {
        effects[op] = effect;
        placed |= 1u << op;
    }
};

template <SurfaceType T>
constexpr EffectTable EffectsByOp() {
    EffectTable table;
    table.Place(EffectOp_Fill, Fill<T>);
    table.Place(EffectOp_Fade, Fade<T>);
    table.Place(EffectOp_AddColor, ShiftColor<T, true>);
    table.Place(EffectOp_SubColor, ShiftColor<T, false>);
    table.Place(EffectOp_Invert, Invert<T>);
    table.Place(EffectOp_Mosaic, Mosaic<T>);
    return table;
}

// The operation a.op (checked by the caller) on a surface of type T.
template <SurfaceType T>
void RunEffect(CSurfaceInfo& info, const EffectArgs& a) {
    static constexpr EffectTable kTable = EffectsByOp<T>();
    static_assert(kTable.placed == (1u << kEffectOps) - 1, "an effect for every op");
    kTable.effects[a.op](info, a);
}

}  // namespace

int CSurfaceInfo::GeneralEffect(std::uint32_t op, const Rect* rect, const void* pParam) {
    if (op > EffectOp_Mosaic) return 1;
    EffectArgs args{op, Rect{}, fillColor, 0, 0, 1};
    // Parameters are read (and a missing or unusable one refused) before
    // anything is locked.
    if (op == EffectOp_Fade || op == EffectOp_AddColor || op == EffectOp_SubColor || op == EffectOp_Mosaic) {
        if (!pParam) return 1;
        if (op == EffectOp_Fade) args.level = *static_cast<const std::uint8_t*>(pParam);
        if (op == EffectOp_AddColor || op == EffectOp_SubColor) std::memcpy(&args.color, pParam, 4);
        if (op == EffectOp_Mosaic) {
            std::memcpy(&args.blockSize, pParam, 4);
            if (args.blockSize < 1) return 1;
        }
    }
    if (Lock() != 0) return 1;
    ClipRect(&args.r, rect);
    if (!args.r.IsEmpty()) {
        switch (type) {
            case Rgb565: RunEffect<Rgb565>(*this, args); break;
            case Rgb555: RunEffect<Rgb555>(*this, args); break;
            case Rgb888: RunEffect<Rgb888>(*this, args); break;
            case Bgr888: RunEffect<Bgr888>(*this, args); break;
            case Xrgb8888: RunEffect<Xrgb8888>(*this, args); break;
            case Xbgr8888: RunEffect<Xbgr8888>(*this, args); break;
            case Argb565: RunEffect<Argb565>(*this, args); break;
            case Argb555: RunEffect<Argb555>(*this, args); break;
            case Argb8888: RunEffect<Argb8888>(*this, args); break;
            case Abgr8888: RunEffect<Abgr8888>(*this, args); break;
            default: break;  // no kernel: unchanged, still 0
        }
    }
    Unlock();
    return 0;
}

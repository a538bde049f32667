// Throughput of the general blit's blend and add kernels at 640 x 480 for the
// screen's pairs (a 32-bit screen with 32-bit alpha pictures, a 16-bit screen
// with 16-bit alpha pictures), beside pixman and SDL2's software blitter on
// the same data:
//   op 10 (alpha blend)           pixman OVER,                 SDL2 BLEND (also RLE-encoded)
//   op 13 (level blend, fades)    pixman OVER, solid mask,     SDL2 BLEND with alpha mod
//   op 2  (saturated add)         pixman ADD,                  SDL2 ADD
// SDL2's run-length encoded blit is measured wherever SDL2 takes it when
// asked (SDL_SetSurfaceRLE, encoded by a first blit before timing): the
// recommended form of a picture drawn again and again.
// Peers read the same pictures in their nearest format: 8-bit alpha, the
// 16-bit alpha pictures widened, premultiplied for pixman, all converted
// before timing. Ours weights op 2's colour by the source alpha, so pixman
// ADD is given the source already scaled by it and must produce our colours
// (checked before timing); pixman adds onto a 32-bit screen through its
// a8r8g8b8 destination (its fast add; an x8r8g8b8 destination takes a
// general path), which gives the same colour bytes and only fills the unused
// byte. The op 10 and op 13 peers compute another blend than ours: each
// rounds its own way (pixman from premultiplied colour, SDL2 from straight
// alpha with its own shifts, its RLE path again otherwise), and on the
// 16-bit screen they read the pictures' 4-bit alpha widened to 8 bits. So
// their colours differ from ours, and how much is measured: one blit of
// each from the same screen, before timing, and the summary gives how many
// of the result's colour bytes differ from ours and by how much at most.
// Pictures are character-shaped (a clear margin, a soft edge, an opaque
// body: most blocks take the shortcuts of clear and opaque pixels), or
// translucent in every pixel, or translucent in a random half of the pixels
// and opaque in the other half (no block of pixels all alike). Items are pixels; after the run one line per case
// gives megapixels per CPU second, the ratio ours / peer by CPU time
// (above 1: faster) and the fastest peer with its ratio, then a synthetic frame (background, three
// characters, message window, a full-screen fade) in milliseconds for both
// screen formats.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/surface_info.h"

namespace {

constexpr int kW = 640, kH = 480;

// How a picture's alpha is laid out.
enum class Alpha {
    Character,        // a transparent margin, a soft edge of random alpha, an opaque body
    Translucent,      // every pixel's alpha random in 1..254
    HalfTranslucent,  // each pixel at random opaque, or of alpha 1..254
};

// Random colours under an alpha of the given layout.
struct Image {
    Image(SurfaceType type, int w, int h, std::uint32_t seed, Alpha shape = Alpha::Character)
        : memory(static_cast<std::size_t>(w * h * GetBytesPerPixel(type))) {
        std::mt19937 rng(seed);
        for (auto& b : memory) b = static_cast<std::uint8_t>(rng());
        info.hasMemory = true;
        info.type = type;
        info.width = w;
        info.height = h;
        info.pitch = w * GetBytesPerPixel(type);
        info.bits = memory.data();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = info.PixelAddress(x, y);
                const int edge =
                    std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y)) * 16 / std::max(1, std::min(w, h));
                const int translucent = 1 + static_cast<int>(rng() % 254);
                int a8 = edge == 0 ? 0 : edge == 1 ? static_cast<int>(rng() % 256) : 255;
                if (shape == Alpha::Translucent) a8 = translucent;
                if (shape == Alpha::HalfTranslucent) a8 = rng() % 2 ? translucent : 255;
                if (type == Argb565 || type == Argb555) p[2] = static_cast<std::uint8_t>(a8 >> 4);
                if (type == Argb8888) p[3] = static_cast<std::uint8_t>(a8);
                if (type == Xrgb8888) p[3] = 0;
            }
        }
    }
    // A copy points at its own pixels.
    Image(const Image& other) : memory(other.memory), info(other.info) { info.bits = memory.data(); }
    Image& operator=(const Image&) = delete;
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

struct Case {
    const char* name;
    std::uint32_t op;
    SurfaceType dst, src;
    int level;
    Alpha shape = Alpha::Character;
};

const Case kCases[] = {
    {"op10_xrgb8888_from_argb8888", 10, Xrgb8888, Argb8888, 0},
    {"op10_xrgb8888_translucent", 10, Xrgb8888, Argb8888, 0, Alpha::Translucent},
    {"op10_xrgb8888_half_translucent", 10, Xrgb8888, Argb8888, 0, Alpha::HalfTranslucent},
    {"op10_rgb565_from_argb565", 10, Rgb565, Argb565, 0},
    {"op10_rgb565_translucent", 10, Rgb565, Argb565, 0, Alpha::Translucent},
    {"op10_rgb565_half_translucent", 10, Rgb565, Argb565, 0, Alpha::HalfTranslucent},
    {"op13_xrgb8888_from_argb8888", 13, Xrgb8888, Argb8888, 160},
    {"op13_xrgb8888_translucent", 13, Xrgb8888, Argb8888, 160, Alpha::Translucent},
    {"op13_rgb565_from_argb565", 13, Rgb565, Argb565, 160},
    {"op13_xrgb8888_fade", 13, Xrgb8888, Xrgb8888, 128},
    {"op13_rgb565_fade", 13, Rgb565, Rgb565, 128},
    {"op02_xrgb8888_from_argb8888", 2, Xrgb8888, Argb8888, 0},
    {"op02_xrgb8888_translucent", 2, Xrgb8888, Argb8888, 0, Alpha::Translucent},
    {"op02_xrgb8888_half_translucent", 2, Xrgb8888, Argb8888, 0, Alpha::HalfTranslucent},
    {"op02_rgb565_from_argb565", 2, Rgb565, Argb565, 0},
};

void Ours(benchmark::State& state, const Case& c) {
    Image src(c.src, kW, kH, 1, c.shape), dst(c.dst, kW, kH, 2);
    BltParam p;
    const std::uint32_t values[2] = {static_cast<std::uint32_t>(c.level), 0};
    for (auto _ : state) {
        dst.info.GeneralBlt(c.op, &src.info, &p, values);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// The peers' nearest formats: 8-bit alpha pictures for both screens.
// pixman's destination for op 2 on the 32-bit screen is a8r8g8b8, see above.
pixman_format_code_t PixmanFormat(SurfaceType t) {
    switch (t) {
        case Rgb565: return PIXMAN_r5g6b5;
        case Xrgb8888: return PIXMAN_x8r8g8b8;
        default: return PIXMAN_a8r8g8b8;
    }
}

// Widens a channel of `bits` bits to 8 by repeating its high bits.
int Widen8(int v, int bits) { return v << (8 - bits) | v >> (2 * bits - 8); }

// Our source picture as a peer reads it. A 16-bit alpha picture becomes the
// same picture in 32 bits (channels widened, the 4-bit alpha times 17);
// pixman reads premultiplied colour, so `premultiplied` scales each colour by
// its alpha, truncating as our kernels do.
Image PeerSource(const Image& ours, bool premultiplied) {
    const SurfaceType st = ours.info.type == Argb565 ? Argb8888 : ours.info.type;
    Image peer(st, ours.info.width, ours.info.height, 1);
    for (int y = 0; y < ours.info.height; ++y) {
        for (int x = 0; x < ours.info.width; ++x) {
            const std::uint8_t* s = const_cast<CSurfaceInfo&>(ours.info).PixelAddress(x, y);
            std::uint8_t* d = peer.info.PixelAddress(x, y);
            if (ours.info.type == Argb565) {
                const int word = s[0] | s[1] << 8;
                d[0] = static_cast<std::uint8_t>(Widen8(word & 31, 5));
                d[1] = static_cast<std::uint8_t>(Widen8(word >> 5 & 63, 6));
                d[2] = static_cast<std::uint8_t>(Widen8(word >> 11, 5));
                d[3] = static_cast<std::uint8_t>((s[2] & 15) * 17);
            } else {
                std::memcpy(d, s, static_cast<std::size_t>(GetBytesPerPixel(st)));
            }
            if (premultiplied && st == Argb8888)
                for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<std::uint8_t>(d[ch] * d[3] / 255);
        }
    }
    return peer;
}

// Op 2 from a 16-bit alpha picture onto the 16-bit screen adds each colour
// scaled by the alpha's even row (a / 2 * 2 of 15): that scaled picture is
// what pixman ADD must be given to produce the same bytes.
Image ScaledRgb565(const Image& ours) {
    Image peer(Rgb565, ours.info.width, ours.info.height, 1);
    for (int y = 0; y < ours.info.height; ++y) {
        for (int x = 0; x < ours.info.width; ++x) {
            const std::uint8_t* s = const_cast<CSurfaceInfo&>(ours.info).PixelAddress(x, y);
            const int word = s[0] | s[1] << 8, row = (s[2] & 15) / 2 * 2;
            const int r = (word >> 11) * row / 15, g = (word >> 5 & 63) * row / 15, b = (word & 31) * row / 15;
            const int out = r << 11 | g << 5 | b;
            std::uint8_t* d = peer.info.PixelAddress(x, y);
            d[0] = static_cast<std::uint8_t>(out), d[1] = static_cast<std::uint8_t>(out >> 8);
        }
    }
    return peer;
}

// How a peer's result differs from ours: colour bytes that differ, of how
// many (the unused byte of a 32-bit pixel is not compared; a 16-bit pixel's
// two bytes both are), and the largest difference of one colour channel in
// its own steps (of 255 in 32 bits, of 31 or 63 in 16).
struct Difference {
    std::size_t bytes = 0, compared = 0;
    int largest = 0;
};

Difference ColourDifference(const Image& a, const Image& b) {
    Difference d;
    const std::size_t bpp = static_cast<std::size_t>(GetBytesPerPixel(a.info.type)), colour = bpp == 4 ? 3 : bpp;
    for (std::size_t i = 0; i < a.memory.size(); i += bpp) {
        for (std::size_t k = 0; k < colour; ++k) {
            d.bytes += a.memory[i + k] != b.memory[i + k];
            ++d.compared;
        }
        if (bpp == 4) {
            for (std::size_t k = 0; k < colour; ++k)
                d.largest = std::max(d.largest, std::abs(int(a.memory[i + k]) - int(b.memory[i + k])));
            continue;
        }
        const int wa = a.memory[i] | a.memory[i + 1] << 8, wb = b.memory[i] | b.memory[i + 1] << 8;
        for (const auto& [shift, mask] : {std::pair{11, 31}, std::pair{5, 63}, std::pair{0, 31}})
            d.largest = std::max(d.largest, std::abs((wa >> shift & mask) - (wb >> shift & mask)));
    }
    return d;
}

// By benchmark name ("case/peer"), measured before its timing.
std::map<std::string, Difference> differences;

// Our blit of the case's picture onto a fresh screen (seed 2, as every
// benchmark's screen starts).
Image OurResult(const Case& c) {
    Image src(c.src, kW, kH, 1, c.shape), dst(c.dst, kW, kH, 2);
    BltParam p;
    const std::uint32_t values[2] = {static_cast<std::uint32_t>(c.level), 0};
    dst.info.GeneralBlt(c.op, &src.info, &p, values);
    return dst;
}

void Pixman(benchmark::State& state, const Case& c) {
    const Image ours(c.src, kW, kH, 1, c.shape);
    const bool add565 = c.op == 2 && c.dst == Rgb565;
    // Built once, outside the timed loop.
    const Image src = add565 ? ScaledRgb565(ours) : PeerSource(ours, true);
    const SurfaceType st = src.info.type;
    Image dst(c.dst, kW, kH, 2);
    pixman_image_t* s = pixman_image_create_bits(PixmanFormat(st), kW, kH,
                                                 reinterpret_cast<std::uint32_t*>(src.info.bits), src.info.pitch);
    const bool add8888 = c.op == 2 && c.dst == Xrgb8888;
    pixman_image_t* d = pixman_image_create_bits(add8888 ? PIXMAN_a8r8g8b8 : PixmanFormat(c.dst), kW, kH,
                                                 reinterpret_cast<std::uint32_t*>(dst.info.bits), dst.info.pitch);
    pixman_image_t* mask = nullptr;
    if (c.op == 13) {
        const pixman_color_t level{0, 0, 0, static_cast<std::uint16_t>(c.level * 257)};
        mask = pixman_image_create_solid_fill(&level);
    }
    const pixman_op_t op = c.op == 2 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    // One call of each from the same screen: the add must give our colours
    // (the same work), the blends are measured for how they differ.
    pixman_image_composite32(op, s, mask, d, 0, 0, 0, 0, 0, 0, kW, kH);
    const Difference difference = ColourDifference(OurResult(c), dst);
    differences[std::string(c.name) + "/pixman"] = difference;
    if (c.op == 2 && difference.bytes != 0) {
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(s);
        pixman_image_unref(d);
        state.SkipWithError("pixman ADD did not give our colours");
        return;
    }
    for (auto _ : state) {
        pixman_image_composite32(op, s, mask, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

Uint32 SdlFormat(SurfaceType t) {
    switch (t) {
        case Rgb565: return SDL_PIXELFORMAT_RGB565;
        case Xrgb8888: return SDL_PIXELFORMAT_RGB888;  // 0x00RRGGBB
        default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

void Sdl(benchmark::State& state, const Case& c, bool rle) {
    // SDL2 weights by straight alpha itself, in blend and add alike.
    const Image src = PeerSource(Image(c.src, kW, kH, 1, c.shape), false);
    const SurfaceType st = src.info.type;
    Image dst(c.dst, kW, kH, 2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.info.bits, kW, kH, 8 * GetBytesPerPixel(st), src.info.pitch,
                                                        SdlFormat(st));
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(dst.info.bits, kW, kH, 8 * GetBytesPerPixel(c.dst),
                                                        dst.info.pitch, SdlFormat(c.dst));
    if (!s || !d) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(s, c.op == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (c.op == 13) SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(c.level));
    // The first blit encodes the picture where RLE is asked for, and is
    // compared with ours from the same screen.
    if (rle) SDL_SetSurfaceRLE(s, 1);
    SDL_BlitSurface(s, nullptr, d, nullptr);
    if (rle && !(s->flags & SDL_RLEACCEL)) {
        SDL_FreeSurface(s);
        SDL_FreeSurface(d);
        state.SkipWithError("SDL2 does not encode this blit");
        return;
    }
    differences[std::string(c.name) + (rle ? "/sdl_rle" : "/sdl")] = ColourDifference(OurResult(c), dst);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// One frame of a scene: background copy, three characters blended by their
// alpha, a message window at a level, then a full-screen fade toward the
// previous frame.
void Frame(benchmark::State& state, SurfaceType screenType) {
    const SurfaceType pictureType = AlphaTypeFor(screenType);
    Image screen(screenType, kW, kH, 1), background(screenType, kW, kH, 2), previous(screenType, kW, kH, 3);
    Image character(pictureType, 256, 400, 4), window(pictureType, 600, 140, 5);
    const Point characterAt[3] = {{40, 80}, {200, 60}, {360, 80}};
    const Point windowAt{20, 330};
    const std::uint32_t windowLevel[1] = {192}, fadeLevel[1] = {128};
    for (auto _ : state) {
        BltParam p;
        screen.info.GeneralBlt(BltOp_Copy, &background.info, &p, nullptr);
        for (const Point& at : characterAt) {
            p.dstPoint = &at;
            screen.info.GeneralBlt(BltOp_AlphaBlend, &character.info, &p, nullptr);
        }
        p.dstPoint = &windowAt;
        screen.info.GeneralBlt(BltOp_LevelBlend, &window.info, &p, windowLevel);
        p.dstPoint = nullptr;
        screen.info.GeneralBlt(BltOp_LevelBlend, &previous.info, &p, fadeLevel);
        benchmark::DoNotOptimize(screen.memory.data());
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    for (const Case& c : kCases) {
        const std::string base = c.name;
        benchmark::RegisterBenchmark((base + "/ours").c_str(), [c](benchmark::State& s) { Ours(s, c); });
        benchmark::RegisterBenchmark((base + "/pixman").c_str(), [c](benchmark::State& s) { Pixman(s, c); });
        benchmark::RegisterBenchmark((base + "/sdl").c_str(), [c](benchmark::State& s) { Sdl(s, c, false); });
        benchmark::RegisterBenchmark((base + "/sdl_rle").c_str(), [c](benchmark::State& s) { Sdl(s, c, true); });
    }
    benchmark::RegisterBenchmark("frame/xrgb8888", [](benchmark::State& s) {
        Frame(s, Xrgb8888);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/rgb565", [](benchmark::State& s) {
        Frame(s, Rgb565);
    })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Megapixels per CPU second; a ratio is the peer's CPU time over ours.
    const std::vector<PeerColumn> peers = {{"/pixman", "pixman"}, {"/sdl", "SDL2"}, {"/sdl_rle", "SDL2 RLE"}};
    std::printf("\n%-32s %12s %26s %26s %26s %22s\n", "case (640x480)", "ours MP/s", "pixman MP/s (ours/peer)",
                "SDL2 MP/s (ours/peer)", "SDL2 RLE MP/s (ours/peer)", "best peer (ours/peer)");
    constexpr double kMegapixels = kW * kH / 1e6;
    for (const Case& c : kCases) {
        const std::string base = c.name;
        const auto ours = reporter.cpu.find(base + "/ours");
        if (ours == reporter.cpu.end() || ours->second <= 0) continue;
        std::printf("%-32s %12.1f", c.name, kMegapixels / ours->second);
        PrintPeerCells(reporter, base, peers, kMegapixels, ours->second, 26);
        std::printf("\n");
    }
    std::printf(
        "\nThe op 10 and op 13 peers blend otherwise: of one blit from the same screen, the colour bytes that differ "
        "from ours (of %d on the 32-bit screen, %d on the 16-bit), their share, and the largest difference of a "
        "channel in its own steps\n",
        kW * kH * 3, kW * kH * 2);
    for (const Case& c : kCases) {
        if (c.op != 10 && c.op != 13) continue;
        std::printf("%-32s", c.name);
        for (const PeerColumn& peer : peers) {
            const auto it = differences.find(std::string(c.name) + peer.suffix);
            if (it == differences.end()) {
                std::printf(" %26s", "-");
                continue;
            }
            const Difference& d = it->second;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%s %zu (%.1f%%) <=%d", peer.name, d.bytes,
                          100.0 * double(d.bytes) / double(std::max<std::size_t>(d.compared, 1)), d.largest);
            std::printf(" %26s", cell);
        }
        std::printf("\n");
    }
    for (const char* frame : {"frame/xrgb8888", "frame/rgb565"}) {
        if (!reporter.cpu.count(frame)) continue;
        std::printf("%-32s %9.3f ms per frame (CPU), %.3f ms wall\n", frame, reporter.cpu[frame] * 1e3,
                    reporter.wall[frame] * 1e3);
    }
    benchmark::Shutdown();
    return 0;
}

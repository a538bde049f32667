// Throughput of the general blit's blend and add kernels at 640 x 480 for the
// screen's pairs (a 32-bit screen with 32-bit alpha pictures, a 16-bit screen
// with 16-bit alpha pictures), beside pixman and SDL2's software blitter on
// the same data:
//   op 10 (alpha blend)           pixman OVER,                 SDL2 BLEND
//   op 13 (level blend, fades)    pixman OVER, solid mask,     SDL2 BLEND with alpha mod
//   op 2  (saturated add)         pixman ADD,                  SDL2 ADD
// Peers read 8-bit alpha pictures (pixman premultiplied) where ours on the
// 16-bit screen read 4-bit ones, so only speed is compared. Items are pixels;
// after the run one line per case gives megapixels per second and the ratio
// ours / peer (above 1: faster), then a synthetic frame (background, three
// characters, message window, a full-screen fade) in milliseconds for both
// screen formats.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/surface_info.h"
#include "bench/ratio_reporter.h"

namespace {

constexpr int kW = 640, kH = 480;

// Random colours; alpha shaped like a character picture: a transparent
// margin, a soft edge, an opaque body.
struct Image {
    Image(SurfaceType type, int w, int h, std::uint32_t seed)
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
                const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y)) * 16 / std::max(1, std::min(w, h));
                const int a8 = edge == 0 ? 0 : edge == 1 ? static_cast<int>(rng() % 256) : 255;
                if (type == Argb565 || type == Argb555) p[2] = static_cast<std::uint8_t>(a8 >> 4);
                if (type == Argb8888) p[3] = static_cast<std::uint8_t>(a8);
                if (type == Xrgb8888) p[3] = 0;
            }
        }
    }
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

struct Case {
    const char* name;
    std::uint32_t op;
    SurfaceType dst, src;
    int level;
};

const Case kCases[] = {
    {"op10_xrgb8888_from_argb8888", 10, Xrgb8888, Argb8888, 0},
    {"op10_rgb565_from_argb565", 10, Rgb565, Argb565, 0},
    {"op13_xrgb8888_from_argb8888", 13, Xrgb8888, Argb8888, 160},
    {"op13_rgb565_from_argb565", 13, Rgb565, Argb565, 160},
    {"op13_xrgb8888_fade", 13, Xrgb8888, Xrgb8888, 128},
    {"op13_rgb565_fade", 13, Rgb565, Rgb565, 128},
    {"op02_xrgb8888_from_argb8888", 2, Xrgb8888, Argb8888, 0},
    {"op02_rgb565_from_argb565", 2, Rgb565, Argb565, 0},
};

void Ours(benchmark::State& state, const Case& c) {
    InitBlendTables();
    Image src(c.src, kW, kH, 1), dst(c.dst, kW, kH, 2);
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
pixman_format_code_t PixmanFormat(SurfaceType t) {
    switch (t) {
        case Rgb565: return PIXMAN_r5g6b5;
        case Xrgb8888: return PIXMAN_x8r8g8b8;
        default: return PIXMAN_a8r8g8b8;
    }
}
SurfaceType PeerSource(SurfaceType t) { return t == Argb565 ? Argb8888 : t; }

void Pixman(benchmark::State& state, const Case& c) {
    const SurfaceType st = PeerSource(c.src);
    Image src(st, kW, kH, 1), dst(c.dst, kW, kH, 2);
    pixman_image_t* s = pixman_image_create_bits(PixmanFormat(st), kW, kH,
                                                 reinterpret_cast<std::uint32_t*>(src.info.bits), src.info.pitch);
    pixman_image_t* d = pixman_image_create_bits(PixmanFormat(c.dst), kW, kH,
                                                 reinterpret_cast<std::uint32_t*>(dst.info.bits), dst.info.pitch);
    pixman_image_t* mask = nullptr;
    if (c.op == 13) {
        const pixman_color_t level{0, 0, 0, static_cast<std::uint16_t>(c.level * 257)};
        mask = pixman_image_create_solid_fill(&level);
    }
    const pixman_op_t op = c.op == 2 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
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

void Sdl(benchmark::State& state, const Case& c) {
    const SurfaceType st = PeerSource(c.src);
    Image src(st, kW, kH, 1), dst(c.dst, kW, kH, 2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.info.bits, kW, kH, 8 * GetBytesPerPixel(st),
                                                        src.info.pitch, SdlFormat(st));
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(dst.info.bits, kW, kH, 8 * GetBytesPerPixel(c.dst),
                                                        dst.info.pitch, SdlFormat(c.dst));
    if (!s || !d) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetSurfaceBlendMode(s, c.op == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (c.op == 13) SDL_SetSurfaceAlphaMod(s, static_cast<Uint8>(c.level));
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
    InitBlendTables();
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
        benchmark::RegisterBenchmark((base + "/sdl").c_str(), [c](benchmark::State& s) { Sdl(s, c); });
    }
    benchmark::RegisterBenchmark("frame/xrgb8888", [](benchmark::State& s) { Frame(s, Xrgb8888); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/rgb565", [](benchmark::State& s) { Frame(s, Rgb565); })
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-32s %12s %22s %22s\n", "case (640x480)", "ours MP/s", "pixman MP/s (ratio)",
                "SDL2 MP/s (ratio)");
    for (const Case& c : kCases) {
        const std::string base = c.name;
        const auto ours = reporter.rates.find(base + "/ours");
        if (ours == reporter.rates.end()) continue;
        std::printf("%-32s %12.1f", c.name, ours->second / 1e6);
        for (const char* peer : {"/pixman", "/sdl"}) {
            const auto it = reporter.rates.find(base + peer);
            if (it == reporter.rates.end() || it->second <= 0) {
                std::printf(" %22s", "-");
                continue;
            }
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.1f (%.2f)", it->second / 1e6, ours->second / it->second);
            std::printf(" %22s", cell);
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

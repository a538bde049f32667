// Throughput of the general blit's copy and colour-key kernels at 640 x 480,
// beside peers doing the same job on the same data: memcpy of the same bytes
// for same-format copies, pixman (PIXMAN_OP_SRC) and SDL2's software blitter
// (SDL_BlitSurface, with SDL_SetColorKey for keyed copies, both without and
// with RLE). Stretched copies are measured at 2x and at 1.6x, on the 16-bit
// and the 32-bit screen. Items are pixels of the 640 x 480 destination. After
// the run one line per case gives megapixels per CPU second, the ratio
// ours / peer by CPU time (above 1: faster) and the fastest peer with its
// ratio; same-format copies also give bytes per CPU second, ours and memcpy's
// (bytes read plus bytes written).
// Peers widen channels by replicating bits where we shift, so the converted
// values differ; only speed is compared. A keyed copy from an alpha picture
// onto the 32-bit screen is the same copy to a user of SDL2, who converts
// the picture to the screen's format once, on loading: SDL2 gets that
// converted copy, not a conversion on every blit.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/surface_info.h"

namespace {

constexpr int kW = 640, kH = 480;

// Where a keyed copy's source has its key pixels.
enum class KeyLayout { None, Runs, Figure };

// How many places side by side, one pixel apart, a case draws at in turn (on
// a destination as much wider). A figure stands wherever the scene puts it,
// and a copy's speed depends on how the source's and destination's rows fall
// against each other's 64-byte lines: one place would measure one case of
// that. 32 places cover every offset of 16- and 32-bit rows.
int Places(KeyLayout key) { return key == KeyLayout::Figure ? 32 : 1; }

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
        if (type == Xrgb8888)  // keep the unused byte 0 as every writer does
            for (std::size_t i = 3; i < memory.size(); i += 4) memory[i] = 0;
    }
    // Half the pixels, in runs of 16, become copies of pixel 0; it is the key.
    void MakeKeyRuns() {
        const int bpp = GetBytesPerPixel(info.type);
        for (int i = 0; i < info.width * info.height; ++i)
            if ((i / 16) % 2 == 0) std::memcpy(memory.data() + i * bpp, memory.data(), bpp);
        info.ReadPixel(0, 0, &info.colorKey);
    }
    // A cut-out figure: the pixels outside an ellipse filling 80 % x 90 % of
    // the picture (43 % of them) become copies of pixel 0, the key.
    void MakeKeyFigure() {
        const int bpp = GetBytesPerPixel(info.type);
        const double rx = 0.4 * info.width, ry = 0.45 * info.height;
        for (int y = 0; y < info.height; ++y) {
            for (int x = 0; x < info.width; ++x) {
                const double u = (x + 0.5 - info.width / 2.0) / rx, v = (y + 0.5 - info.height / 2.0) / ry;
                if (u * u + v * v > 1.0) std::memcpy(memory.data() + (y * info.width + x) * bpp, memory.data(), bpp);
            }
        }
        info.ReadPixel(0, 0, &info.colorKey);
    }
    void MakeKey(KeyLayout layout) {
        if (layout == KeyLayout::Runs) MakeKeyRuns();
        if (layout == KeyLayout::Figure) MakeKeyFigure();
    }
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

void Ours(benchmark::State& state, std::uint32_t op, SurfaceType dt, SurfaceType st, KeyLayout key, int sw, int sh) {
    Image src(st, sw, sh, 1), dst(dt, kW + Places(key) - 1, kH, 2);
    src.MakeKey(key);
    const Size size{kW, kH};
    BltParam p;
    if (sw != kW || sh != kH) p.dstSize = &size;
    Point at{0, 0};
    p.dstPoint = &at;
    for (auto _ : state) {
        dst.info.GeneralBlt(op, &src.info, &p, nullptr);
        at.x = (at.x + 1) % Places(key);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetBytesProcessed(state.iterations() * kW * kH * (GetBytesPerPixel(dt) + GetBytesPerPixel(st)));
}

void Memcpy(benchmark::State& state, SurfaceType type) {
    Image src(type, kW, kH, 1), dst(type, kW, kH, 2);
    for (auto _ : state) {
        std::memcpy(dst.memory.data(), src.memory.data(), src.memory.size());
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
    state.SetBytesProcessed(state.iterations() * kW * kH * 2 * GetBytesPerPixel(type));
}

pixman_format_code_t PixmanFormat(SurfaceType t) {
    switch (t) {
        case Rgb565: return PIXMAN_r5g6b5;
        case Rgb888: return PIXMAN_r8g8b8;
        case Xrgb8888: return PIXMAN_x8r8g8b8;
        default: return PIXMAN_a8r8g8b8;
    }
}

void Pixman(benchmark::State& state, SurfaceType dt, SurfaceType st, int sw, int sh) {
    Image src(st, sw, sh, 1), dst(dt, kW, kH, 2);
    pixman_image_t* s = pixman_image_create_bits(PixmanFormat(st), src.info.width, src.info.height,
                                                 reinterpret_cast<std::uint32_t*>(src.info.bits), src.info.pitch);
    pixman_image_t* d = pixman_image_create_bits(PixmanFormat(dt), kW, kH,
                                                 reinterpret_cast<std::uint32_t*>(dst.info.bits), dst.info.pitch);
    if (sw != kW || sh != kH) {
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(sw) / kW),
                                    pixman_double_to_fixed(static_cast<double>(sh) / kH));
        pixman_image_set_transform(s, &t);
        pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

Uint32 SdlFormat(SurfaceType t) {
    switch (t) {
        case Rgb565: return SDL_PIXELFORMAT_RGB565;
        case Rgb888: return SDL_PIXELFORMAT_BGR24;     // bytes B, G, R
        case Xrgb8888: return SDL_PIXELFORMAT_RGB888;  // 0x00RRGGBB
        default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

// With `rle`, SDL2's run-length encoded keyed blit, its recommended path for
// a keyed picture drawn again and again (encoded by a first blit before
// timing).
void Sdl(benchmark::State& state, SurfaceType dt, SurfaceType st, KeyLayout key, int sw, int sh, bool rle) {
    Image src(st, sw, sh, 1), dst(dt, kW + Places(key) - 1, kH, 2);
    const bool keyed = key != KeyLayout::None;
    src.MakeKey(key);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.info.bits, src.info.width, src.info.height,
                                                        8 * GetBytesPerPixel(st), src.info.pitch, SdlFormat(st));
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(dst.info.bits, dst.info.width, kH, 8 * GetBytesPerPixel(dt),
                                                        dst.info.pitch, SdlFormat(dt));
    if (!s || !d) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    if (keyed && st != dt) {
        // Converted once, as on loading (the key is the colour, whatever
        // the alpha); the timed blits copy between one format.
        Uint32 key = 0;
        std::memcpy(&key, src.memory.data(), GetBytesPerPixel(st));
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SdlFormat(dt), 0);
        SDL_FreeSurface(s);
        s = converted;
        if (!s) {
            SDL_FreeSurface(d);
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_SetColorKey(s, SDL_TRUE, key & 0x00FFFFFF);
    } else if (keyed) {
        Uint32 key = 0;
        std::memcpy(&key, src.memory.data(), GetBytesPerPixel(st));
        if (st == Argb8888) key &= 0x00FFFFFF;
        SDL_SetColorKey(s, SDL_TRUE, key);
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    if (keyed) SDL_SetSurfaceRLE(s, rle ? 1 : 0);
    SDL_Rect full{0, 0, kW, kH};
    const bool stretched = sw != kW || sh != kH;
    SDL_Rect at{0, 0, 0, 0};
    const auto blit = [&] {
        if (stretched) {
            SDL_BlitScaled(s, nullptr, d, &full);
        } else {
            SDL_Rect place = at;  // SDL writes the clipped rectangle back
            SDL_BlitSurface(s, nullptr, d, &place);
            at.x = (at.x + 1) % Places(key);
        }
    };
    // The first blit (at place 0) keys out the source's first pixel: the
    // destination's first pixel must stay as it was.
    std::uint8_t before[4] = {};
    std::memcpy(before, dst.memory.data(), GetBytesPerPixel(dt));
    blit();
    if (keyed && !stretched && std::memcmp(before, dst.memory.data(), GetBytesPerPixel(dt)) != 0) {
        SDL_FreeSurface(s);
        SDL_FreeSurface(d);
        state.SkipWithError("SDL2 did not key out the key colour");
        return;
    }
    if (rle && !(s->flags & SDL_RLEACCEL)) {
        SDL_FreeSurface(s);
        SDL_FreeSurface(d);
        state.SkipWithError("SDL2 did not encode the keyed picture");
        return;
    }
    for (auto _ : state) {
        blit();
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

struct Case {
    const char* name;
    std::uint32_t op;
    SurfaceType dst, src;
    int sw, sh;  // source size; other than 640 x 480, stretched to it
    bool memcpyPeer, pixmanPeer;
    KeyLayout key = KeyLayout::None;  // op 1: where the key pixels are
};

const Case kCases[] = {
    {"copy_rgb565", 0, Rgb565, Rgb565, kW, kH, true, true},
    {"copy_xrgb8888", 0, Xrgb8888, Xrgb8888, kW, kH, true, true},
    {"convert_rgb565_from_xrgb8888", 0, Rgb565, Xrgb8888, kW, kH, false, true},
    {"convert_xrgb8888_from_rgb565", 0, Xrgb8888, Rgb565, kW, kH, false, true},
    {"convert_rgb888_from_argb8888", 0, Rgb888, Argb8888, kW, kH, false, true},
    {"convert_rgb565_from_argb8888", 0, Rgb565, Argb8888, kW, kH, false, true},
    {"stretch2x_rgb565", 0, Rgb565, Rgb565, kW / 2, kH / 2, false, true},
    {"stretch2x_xrgb8888", 0, Xrgb8888, Xrgb8888, kW / 2, kH / 2, false, true},
    {"stretch1.6x_rgb565", 0, Rgb565, Rgb565, 400, 300, false, true},
    {"stretch1.6x_xrgb8888", 0, Xrgb8888, Xrgb8888, 400, 300, false, true},
    {"key_rgb565", 1, Rgb565, Rgb565, kW, kH, false, false, KeyLayout::Runs},
    {"key_xrgb8888", 1, Xrgb8888, Xrgb8888, kW, kH, false, false, KeyLayout::Runs},
    {"key_xrgb8888_from_argb8888", 1, Xrgb8888, Argb8888, kW, kH, false, false, KeyLayout::Runs},
    {"key_rgb565_figure", 1, Rgb565, Rgb565, kW, kH, false, false, KeyLayout::Figure},
    {"key_xrgb8888_figure", 1, Xrgb8888, Xrgb8888, kW, kH, false, false, KeyLayout::Figure},
};

void RegisterAll() {
    for (const Case& c : kCases) {
        const bool keyed = c.key != KeyLayout::None;
        const std::string base = c.name;
        benchmark::RegisterBenchmark((base + "/ours").c_str(),
                                     [c](benchmark::State& s) { Ours(s, c.op, c.dst, c.src, c.key, c.sw, c.sh); });
        if (c.memcpyPeer)
            benchmark::RegisterBenchmark((base + "/memcpy").c_str(), [c](benchmark::State& s) { Memcpy(s, c.dst); });
        if (c.pixmanPeer)
            benchmark::RegisterBenchmark((base + "/pixman").c_str(),
                                         [c](benchmark::State& s) { Pixman(s, c.dst, c.src, c.sw, c.sh); });
        benchmark::RegisterBenchmark((base + "/sdl").c_str(),
                                     [c](benchmark::State& s) { Sdl(s, c.dst, c.src, c.key, c.sw, c.sh, false); });
        if (keyed)
            benchmark::RegisterBenchmark((base + "/sdl_rle").c_str(),
                                         [c](benchmark::State& s) { Sdl(s, c.dst, c.src, c.key, c.sw, c.sh, true); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Megapixels per CPU second; a ratio is the peer's CPU time over ours.
    const std::vector<PeerColumn> peers = {
        {"/memcpy", "memcpy"}, {"/pixman", "pixman"}, {"/sdl", "SDL2"}, {"/sdl_rle", "SDL2 RLE"}};
    std::printf("\n%-30s %10s %22s %22s %22s %22s %22s %18s\n", "case (640x480)", "ours MP/s", "memcpy MP/s (o/p)",
                "pixman MP/s (o/p)", "SDL2 MP/s (o/p)", "SDL2 RLE MP/s (o/p)", "best peer (o/p)", "GB/s ours, memcpy");
    constexpr double kMegapixels = kW * kH / 1e6;
    for (const Case& c : kCases) {
        const std::string base = c.name;
        const auto ours = reporter.cpu.find(base + "/ours");
        if (ours == reporter.cpu.end() || ours->second <= 0) continue;
        std::printf("%-30s %10.1f", c.name, kMegapixels / ours->second);
        PrintPeerCells(reporter, base, peers, kMegapixels, ours->second, 22);
        char cell[64];
        // Bytes read and written per CPU second, where memcpy does the same.
        const auto copy = reporter.cpu.find(base + "/memcpy");
        if (c.memcpyPeer && copy != reporter.cpu.end() && copy->second > 0) {
            const double gigabytes = kW * kH * 2.0 * GetBytesPerPixel(c.dst) / 1e9;
            std::snprintf(cell, sizeof cell, "%.1f, %.1f", gigabytes / ours->second, gigabytes / copy->second);
        } else {
            std::snprintf(cell, sizeof cell, "-");
        }
        std::printf(" %18s\n", cell);
    }
    benchmark::Shutdown();
    return 0;
}

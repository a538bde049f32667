// Throughput of the polygon-mapping blit at 640 x 480: a full-screen quad
// (a 640 x 480 picture mapped one to one) and a half-screen picture turned
// by 30 degrees about the screen's centre, each beside the general blit's
// plain copy (op 0) of a rectangle of the same number of pixels, for both
// back-buffer formats and for a colour-keyed alpha picture. Items are the
// pixels drawn, so items_per_second is pixels per second; after the run one
// line per case gives megapixels per second and the ratio polygon / copy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "graphics/blend_tables.h"
#include "graphics/general_blt.h"
#include "graphics/morph_blt.h"
#include "graphics/surface_info.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Image {
    Image(SurfaceType type, int w, int h, std::uint32_t seed)
        : memory(static_cast<std::size_t>(w * h * GetBytesPerPixel(type))) {
        std::mt19937 rng(seed);
        for (auto& b : memory) b = static_cast<std::uint8_t>(rng());
        if (type == Xrgb8888)  // keep the unused byte 0 as every writer does
            for (std::size_t i = 3; i < memory.size(); i += 4) memory[i] = 0;
        info.hasMemory = true;
        info.type = type;
        info.width = w;
        info.height = h;
        info.pitch = w * GetBytesPerPixel(type);
        info.bits = memory.data();
    }
    std::vector<std::uint8_t> memory;
    CSurfaceInfo info;
};

struct Shape {
    std::vector<Point> dst, src;
    int srcW, srcH;
};

Shape FullScreen() {
    return {{{0, 0}, {kW - 1, 0}, {kW - 1, kH - 1}, {0, kH - 1}},
            {{0, 0}, {kW - 1, 0}, {kW - 1, kH - 1}, {0, kH - 1}},
            kW,
            kH};
}

// Half the screen's area (452 x 340), turned 30 degrees, centred.
Shape TurnedHalf() {
    const int w = 452, h = 340;
    const double a = 30.0 * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a);
    const double corners[4][2] = {{-w / 2.0, -h / 2.0}, {w / 2.0, -h / 2.0}, {w / 2.0, h / 2.0}, {-w / 2.0, h / 2.0}};
    Shape shape{{}, {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}}, w, h};
    for (const auto& p : corners)
        shape.dst.push_back({static_cast<int>(std::lround(kW / 2.0 + p[0] * c - p[1] * s)),
                             static_cast<int>(std::lround(kH / 2.0 + p[0] * s + p[1] * c))});
    return shape;
}

MorphBltParam ParamOf(const Shape& shape) {
    MorphBltParam p;
    p.dstPoints = shape.dst.data();
    p.srcPoints = shape.src.data();
    p.pointCount = static_cast<std::int32_t>(shape.dst.size());
    return p;
}

// Pixels the shape covers: drawn once from an all-ones source onto zeros.
long CoveredPixels(const Shape& shape) {
    Image src(Argb8888, shape.srcW, shape.srcH, 1), dst(Argb8888, kW, kH, 1);
    std::memset(src.memory.data(), 0xFF, src.memory.size());
    std::memset(dst.memory.data(), 0, dst.memory.size());
    const MorphBltParam p = ParamOf(shape);
    dst.info.MorphBlt(MorphOp_Copy, &src.info, &p, nullptr);
    long n = 0;
    for (std::size_t i = 0; i < dst.memory.size(); i += 4) n += dst.memory[i] != 0;
    return n;
}

struct Case {
    const char* name;
    std::uint32_t op;
    SurfaceType dst, src;
    bool turned;
};

const Case kCases[] = {
    {"full Xrgb8888", 0, Xrgb8888, Xrgb8888, false},
    {"full Rgb565", 0, Rgb565, Rgb565, false},
    {"full key Xrgb8888<-Argb8888", 1, Xrgb8888, Argb8888, false},
    {"turned half Xrgb8888", 0, Xrgb8888, Xrgb8888, true},
    {"turned half Rgb565", 0, Rgb565, Rgb565, true},
    {"turned half key Xrgb8888<-Argb8888", 1, Xrgb8888, Argb8888, true},
};

void Polygon(benchmark::State& state, const Case& c) {
    const Shape shape = c.turned ? TurnedHalf() : FullScreen();
    const long pixels = CoveredPixels(shape);
    Image src(c.src, shape.srcW, shape.srcH, 1), dst(c.dst, kW, kH, 2);
    src.info.ReadPixel(0, 0, &src.info.colorKey);
    const MorphBltParam p = ParamOf(shape);
    for (auto _ : state) {
        dst.info.MorphBlt(c.op, &src.info, &p, nullptr);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The general blit's copy of a rectangle of as many pixels as the shape.
void Copy(benchmark::State& state, const Case& c) {
    const Shape shape = c.turned ? TurnedHalf() : FullScreen();
    const long pixels = CoveredPixels(shape);
    const int w = c.turned ? 452 : kW, h = static_cast<int>(pixels / w);
    Image src(c.src, w, h, 1), dst(c.dst, kW, kH, 2);
    src.info.ReadPixel(0, 0, &src.info.colorKey);
    BltParam p;
    for (auto _ : state) {
        dst.info.GeneralBlt(c.op, &src.info, &p, nullptr);
        benchmark::DoNotOptimize(dst.memory.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(w) * h);
}

void RegisterAll() {
    for (const Case& c : kCases) {
        const std::string base = c.name;
        benchmark::RegisterBenchmark((base + "/polygon").c_str(), [c](benchmark::State& s) { Polygon(s, c); });
        benchmark::RegisterBenchmark((base + "/copy").c_str(), [c](benchmark::State& s) { Copy(s, c); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-38s %14s %22s\n", "case (640x480)", "polygon MP/s", "op 0 copy MP/s (ratio)");
    for (const Case& c : kCases) {
        const auto ours = reporter.rates.find(std::string(c.name) + "/polygon");
        const auto peer = reporter.rates.find(std::string(c.name) + "/copy");
        if (ours == reporter.rates.end() || peer == reporter.rates.end() || peer->second <= 0) continue;
        char cell[64];
        std::snprintf(cell, sizeof cell, "%.1f (%.2f)", peer->second / 1e6, ours->second / peer->second);
        std::printf("%-38s %14.1f %22s\n", c.name, ours->second / 1e6, cell);
    }
    benchmark::Shutdown();
    return 0;
}

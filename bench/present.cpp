// Presenting a 640 x 480 frame in each screen format through our display
// (platform::Display on SDL, dummy video driver unless a display is given)
// beside the same job done with SDL2 directly: update a streaming texture,
// clear, copy, present. Items are frames. After the run one line per format
// gives frames per second and the ratio ours / SDL2 (above 1: faster); both
// draw with SDL's software renderer into the window's surface, as the game
// does. The headless display, taking a checksum of each frame as it does for
// a test that keeps frames, is listed too.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/display.h"
#include "platform/headless/display_headless.h"
#include "platform/window.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Format {
    const char* name;
    int bits;
    Uint32 sdl;
};
const Format kFormats[] = {{"rgb565", 16, SDL_PIXELFORMAT_RGB565},
                           {"bgr24", 24, SDL_PIXELFORMAT_BGR24},
                           {"xrgb32", 32, SDL_PIXELFORMAT_RGB888}};

std::vector<std::uint8_t> Pattern(int bytes) {
    std::vector<std::uint8_t> pixels(std::size_t(kW) * kH * bytes);
    std::mt19937 rng(7);
    for (auto& b : pixels) b = std::uint8_t(rng());
    return pixels;
}

platform::Window* TheWindow() {
    static std::unique_ptr<platform::Window> window = [] {
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto w = platform::CreateWindow(platform::Backend::Sdl);
        if (!w->Open(platform::WindowSettings{})) w.reset();
        return w;
    }();
    return window.get();
}

void Ours(benchmark::State& state, const Format& f) {
    platform::Window* window = TheWindow();
    auto display = platform::CreateDisplay(platform::Backend::Sdl);
    if (!window || !display->SetMode(window, platform::DisplayMode{true, kW, kH, f.bits})) {
        state.SkipWithError("no SDL display");
        return;
    }
    const int bytes = platform::BytesPerPixel(display->Format());
    const std::vector<std::uint8_t> pixels = Pattern(bytes);
    const platform::Frame frame{pixels.data(), kW * bytes, kW, kH, display->Format()};
    for (auto _ : state) benchmark::DoNotOptimize(display->Present(frame));
    state.SetItemsProcessed(state.iterations());
}

void Sdl(benchmark::State& state, const Format& f) {
    platform::Window* window = TheWindow();
    SDL_Window* native = window ? static_cast<SDL_Window*>(window->NativeHandle()) : nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = native ? SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, f.sdl, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
    if (!texture) {
        state.SkipWithError("no SDL renderer");
        if (renderer) SDL_DestroyRenderer(renderer);
        return;
    }
    const int bytes = f.bits / 8;
    const std::vector<std::uint8_t> pixels = Pattern(bytes);
    const SDL_Rect area{0, 0, kW, kH};
    for (auto _ : state) {
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kW * bytes);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &area);
        SDL_RenderPresent(renderer);
    }
    state.SetItemsProcessed(state.iterations());
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

void Headless(benchmark::State& state, const Format& f) {
    platform::headless::KeepFrames(0);  // checksums only, as a test watching a long run does
    auto display = platform::CreateDisplay(platform::Backend::Headless);
    display->SetMode(nullptr, platform::DisplayMode{true, kW, kH, f.bits});
    const int bytes = platform::BytesPerPixel(display->Format());
    const std::vector<std::uint8_t> pixels = Pattern(bytes);
    const platform::Frame frame{pixels.data(), kW * bytes, kW, kH, display->Format()};
    for (auto _ : state) benchmark::DoNotOptimize(display->Present(frame));
    state.SetItemsProcessed(state.iterations());
    platform::headless::ResetDisplay();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Format& f : kFormats) {
        const std::string base = std::string("present/") + f.name;
        benchmark::RegisterBenchmark((base + "/ours").c_str(), [&f](benchmark::State& s) { Ours(s, f); });
        benchmark::RegisterBenchmark((base + "/sdl").c_str(), [&f](benchmark::State& s) { Sdl(s, f); });
        benchmark::RegisterBenchmark((base + "/headless").c_str(), [&f](benchmark::State& s) { Headless(s, f); });
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-18s %14s %22s %16s\n", "format (640x480)", "ours frames/s", "SDL2 frames/s (ratio)",
                "headless frames/s");
    for (const Format& f : kFormats) {
        const std::string base = std::string("present/") + f.name;
        const double ours = reporter.rates[base + "/ours"], sdl = reporter.rates[base + "/sdl"];
        char cell[64] = "-";
        if (sdl > 0) std::snprintf(cell, sizeof cell, "%.0f (%.2f)", sdl, ours / sdl);
        std::printf("%-18s %14.0f %22s %16.0f\n", f.name, ours, cell, reporter.rates[base + "/headless"]);
    }
    benchmark::Shutdown();
    return 0;
}

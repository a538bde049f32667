// Drawing a 40-character line of Japanese text (IPAGothic standing in for
// "ＭＳ ゴシック", height 16) in each style through CTextBitmap, beside FreeType
// rendering the same string directly at the size the style draws at (1x for
// plain, 2x and 4x for the anti-aliased styles): FT_Load_Char with rendering
// for every character, no cache. Items are lines. After the run one line per
// style gives lines per second and the ratio ours / FreeType (above 1: faster).
//
// Then a page at the largest font size (seven characters 480 pixels high,
// four times anti-aliased, with a shadow, as the message text draws it),
// beside FreeType smoothing the seven at 480: items are pages.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "graphics/text_bitmap.h"
#include "platform/font.h"

namespace {

const char kLine[] = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじ";
const char32_t kLine32[] = U"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじ";

struct Style {
    const char* name;
    int factor;  // the size FreeType draws at, in multiples of 16
    int (CTextBitmap::*render)();
};
const Style kStyles[] = {{"plain", 1, &CTextBitmap::RenderPlain},
                         {"antialias2x", 2, &CTextBitmap::RenderAntialias2x},
                         {"antialias4x", 4, &CTextBitmap::RenderAntialias4x}};

const char kPage[] = "大きな文字です";
const char32_t kPage32[] = U"大きな文字です";
constexpr int kLargestSize = 480;

void Ours(benchmark::State& state, const Style& style) {
    CTextBitmap bitmap;
    bitmap.font.SetText(kLine);
    for (auto _ : state) benchmark::DoNotOptimize((bitmap.*style.render)());
    state.SetItemsProcessed(state.iterations());
}

void OursLargestPage(benchmark::State& state) {
    CTextBitmap bitmap;
    bitmap.font.SetText(kPage);
    bitmap.font.SetSize(kLargestSize);
    bitmap.font.SetShadowColor(0x000000);
    bitmap.font.SetShadowOffset(2, 2);
    for (auto _ : state) benchmark::DoNotOptimize(bitmap.RenderAntialias4x());
    state.SetItemsProcessed(state.iterations());
}

// FreeType and the face the game draws with; false (the benchmark skipped)
// when either does not open.
bool OpenFreeTypeFace(benchmark::State& state, FT_Library& library, FT_Face& face) {
    const platform::FaceLocation where = platform::FindFace("ＭＳ ゴシック");
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, where.file.c_str(), where.index, &face) != 0) {
        state.SkipWithError("no face");
        return false;
    }
    return true;
}

void FreeTypeLargestPage(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!OpenFreeTypeFace(state, library, face)) return;
    FT_Set_Pixel_Sizes(face, 0, kLargestSize);
    for (auto _ : state) {
        unsigned ink = 0;
        for (const char32_t* c = kPage32; *c; ++c) {
            if (FT_Load_Char(face, *c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
            ink += face->glyph->bitmap.rows;
        }
        benchmark::DoNotOptimize(ink);
    }
    state.SetItemsProcessed(state.iterations());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void FreeType(benchmark::State& state, const Style& style) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!OpenFreeTypeFace(state, library, face)) return;
    const int size = 16 * style.factor;
    FT_Set_Pixel_Sizes(face, 0, size);
    const int width = 40 * size + 3, height = size + 3;
    std::vector<std::uint8_t> canvas(std::size_t(width) * height);
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    for (auto _ : state) {
        int pen = 0;
        for (const char32_t* c = kLine32; *c; ++c) {
            if (FT_Load_Char(face, *c, flags) != 0) continue;
            const FT_Bitmap& b = face->glyph->bitmap;
            const int x0 = pen + face->glyph->bitmap_left, y0 = size * 7 / 8 - face->glyph->bitmap_top;
            for (unsigned r = 0; r < b.rows; ++r)
                for (unsigned col = 0; col < b.width; ++col) {
                    const int x = x0 + int(col), y = y0 + int(r);
                    if (x >= 0 && y >= 0 && x < width && y < height &&
                        (b.buffer[r * b.pitch + (col >> 3)] & (0x80 >> (col & 7))))
                        canvas[std::size_t(y) * width + x] = 255;
                }
            pen += int(face->glyph->advance.x >> 6);
        }
        benchmark::DoNotOptimize(canvas.data());
    }
    state.SetItemsProcessed(state.iterations());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Style& s : kStyles) {
        const std::string base = std::string("text40/") + s.name;
        benchmark::RegisterBenchmark((base + "/ours").c_str(), [&s](benchmark::State& st) { Ours(st, s); });
        benchmark::RegisterBenchmark((base + "/freetype").c_str(), [&s](benchmark::State& st) { FreeType(st, s); });
    }
    benchmark::RegisterBenchmark("page480/antialias4x/ours", OursLargestPage)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("page480/antialias4x/freetype", FreeTypeLargestPage)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-14s %14s %28s\n", "style", "ours lines/s", "FreeType lines/s (ratio)");
    for (const Style& s : kStyles) {
        const std::string base = std::string("text40/") + s.name;
        const double ours = reporter.rates[base + "/ours"], peer = reporter.rates[base + "/freetype"];
        char cell[64] = "-";
        if (peer > 0) std::snprintf(cell, sizeof cell, "%.0f (%.2f)", peer, ours / peer);
        std::printf("%-14s %14.0f %28s\n", s.name, ours, cell);
    }
    const double page = reporter.rates["page480/antialias4x/ours"];
    const double peerPage = reporter.rates["page480/antialias4x/freetype"];
    if (page > 0 && peerPage > 0)
        std::printf("\npage of 7 at 480 px: ours %.1f ms a page, FreeType %.1f ms (ratio %.2f)\n", 1000.0 / page,
                    1000.0 / peerPage, page / peerPage);
    benchmark::Shutdown();
    return 0;
}

// Loading a 640 x 480 picture into a surface: BMP, VOZ raw and packed, and
// JPEG, the last beside libjpeg-turbo decoding the same file by itself. The
// JPEG case reports its ratio to that peer ("ratio" = ours / peer).

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/dib_surface.h"
#include "platform/file_system.h"

namespace {

// Each case times repeated loads into one reused surface from files that are written once and
// shared. The first case to ask for them draws a synthetic picture, saves it through the surface's
// own writers and encodes the JPEG in memory, keeping those bytes for the peer decoder. That setup
// falls outside the timed loops, because each case fetches the files before its loop starts. The
// JPEG case also times the peer by hand, so both figures come from the same call.
constexpr int kWidth = 640, kHeight = 480;

double NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Bands of flat colour with gradients and a few hard edges: something like a
// background picture, so that packing and JPEG both have work to do.
std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> bgra(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &bgra[(std::size_t(y) * kWidth + x) * 4];
            // Cells of 80 by 60 pixels cycle through bands 0 to 3. At x = 320, y = 0 the band is
            // (0 + 4) % 4 = 0, so blue follows the gradient: 320 * 255 / 640 = 127. In band 2 it
            // would be a flat 80.
            const int band = (y / 60 + x / 80) % 4;
            p[0] = std::uint8_t(band == 0 ? x * 255 / kWidth : 40 * band);
            p[1] = std::uint8_t(band == 1 ? y * 255 / kHeight : 90);
            // The parity of the two tile numbers makes a checkerboard of 16-pixel squares in red,
            // which supplies the hard edges.
            p[2] = std::uint8_t(((x / 16) ^ (y / 16)) & 1 ? 200 : 30);
            p[3] = 255;
        }
    return bgra;
}

struct Files {
    std::string folder;
    std::string bmp, vozRaw, vozPacked, jpeg;
    std::vector<std::uint8_t> jpegBytes;

    Files() {
        char pattern[] = "/tmp/morvel-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::vector<std::uint8_t> pixels = Picture();
        CDIBSurface surface(nullptr);
        surface.CreateSurface(kWidth, kHeight, Argb8888);
        // One straight copy, so the surface's rows must lie end to end at 640 * 4 = 2560 bytes
        // each, as in the source.
        std::copy(pixels.begin(), pixels.end(), surface.GetSurfaceInfo()->bits);
        // The surface's load and save calls take the converted form of a path; fopen, unlink and
        // rmdir keep the host form.
        bmp = platform::SystemPathFromHost(folder + "/a.bmp");
        vozRaw = platform::SystemPathFromHost(folder + "/raw.voz");
        vozPacked = platform::SystemPathFromHost(folder + "/packed.voz");
        jpeg = platform::SystemPathFromHost(folder + "/a.jpg");
        surface.SaveBitmap(bmp, nullptr);
        surface.SaveVOZ(vozRaw, nullptr, false);
        surface.SaveVOZ(vozPacked, nullptr, true);
        jpegBytes = EncodeJpeg(pixels);
        if (std::FILE* f = std::fopen((folder + "/a.jpg").c_str(), "wb")) {
            std::fwrite(jpegBytes.data(), 1, jpegBytes.size(), f);
            std::fclose(f);
        }
    }
    // The folder can only be removed once empty, so a file added to the constructor must be added
    // to this list too.
    ~Files() {
        for (const char* name : {"/a.bmp", "/raw.voz", "/packed.voz", "/a.jpg"}) unlink((folder + name).c_str());
        rmdir(folder.c_str());
    }

    static std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& bgra) {
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // Starting from a null buffer, the library allocates and grows its own. The pointer and
        // size are final only after jpeg_finish_compress, and the caller frees the buffer.
        jpeg_mem_dest(&c, &out, &size);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = 4;
        c.in_color_space = JCS_EXT_BGRA;
        // The defaults depend on the input colour space, so that is set first; they also reset the
        // quality, so that comes after.
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(&bgra[std::size_t(c.next_scanline) * kWidth * 4]);
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        std::vector<std::uint8_t> result(out, out + size);
        jpeg_destroy_compress(&c);
        std::free(out);
        return result;
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void Load(benchmark::State& state, const std::string& name, SurfaceType type) {
    CDIBSurface surface(nullptr);
    for (auto _ : state) {
        if (surface.LoadFromFile(name, type) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(surface.GetSurfaceInfo()->bits);
    }
}

// libjpeg-turbo on its own: the same bytes from memory into B, G, R, X rows.
void PeerDecode(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& out) {
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), bytes.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &out[std::size_t(d.output_scanline) * d.output_width * 4];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

void BM_LoadBmp24(benchmark::State& state) { Load(state, TheFiles().bmp, Xrgb8888); }
void BM_LoadVozRaw(benchmark::State& state) { Load(state, TheFiles().vozRaw, Argb8888); }
void BM_LoadVozPacked(benchmark::State& state) { Load(state, TheFiles().vozPacked, Argb8888); }

void BM_LoadJpeg(benchmark::State& state) {
    const Files& files = TheFiles();
    std::vector<std::uint8_t> out(std::size_t(kWidth) * kHeight * 4);
    constexpr int kPeerRuns = 20;
    PeerDecode(files.jpegBytes, out);  // warm
    const double peerStart = NowNs();
    for (int i = 0; i < kPeerRuns; ++i) PeerDecode(files.jpegBytes, out);
    // The average of 20 runs, after one untimed run has warmed the caches.
    const double peerNs = (NowNs() - peerStart) / kPeerRuns;

    CDIBSurface surface(nullptr);
    const double start = NowNs();
    for (auto _ : state) {
        if (surface.LoadFromFile(files.jpeg, Xrgb8888) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(surface.GetSurfaceInfo()->bits);
    }
    // Our time includes opening and reading the file, while the peer decodes from memory. A ratio
    // of 1.5 means our load took half as long again.
    const double oursNs = (NowNs() - start) / double(state.iterations());
    state.counters["ours_ms"] = oursNs / 1e6;
    state.counters["peer_ms"] = peerNs / 1e6;
    state.counters["ratio"] = oursNs / peerNs;
}

void BM_PeerLibjpegDecode(benchmark::State& state) {
    const Files& files = TheFiles();
    std::vector<std::uint8_t> out(std::size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        PeerDecode(files.jpegBytes, out);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_LoadBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVozRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVozPacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLibjpegDecode)->Unit(benchmark::kMillisecond);

}  // namespace

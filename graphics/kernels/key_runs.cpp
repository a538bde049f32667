#include "graphics/kernels/key_runs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "graphics/kernels/cpu_features.h"
#include "graphics/kernels/pixel_format.h"
#include "graphics/surface_info.h"

namespace blit {
namespace {

// Appends row's runs to out; false when they would pass maxRuns.
template <SurfaceType S>
bool RowRuns(const std::uint8_t* row, int width, std::uint32_t key, std::size_t maxRuns, std::vector<KeyRun>& out) {
    constexpr int kS = pixel::Format<S>::kBytes;
    int x = 0;
    while (x < width) {
        while (x < width && pixel::Format<S>::KeyPart(row + x * kS) == key) ++x;
        if (x == width) break;
        const int begin = x;
        while (x < width && pixel::Format<S>::KeyPart(row + x * kS) != key) ++x;
        if (out.size() == maxRuns) return false;
        out.push_back(KeyRun{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(x), 0});
    }
    return true;
}

using RowRunsFn = bool (*)(const std::uint8_t*, int, std::uint32_t, std::size_t, std::vector<KeyRun>&);

RowRunsFn RowRunsFor(SurfaceType type) {
    switch (type) {
        case Rgb565: return &RowRuns<Rgb565>;
        case Rgb555: return &RowRuns<Rgb555>;
        case Argb565: return &RowRuns<Argb565>;
        case Argb555: return &RowRuns<Argb555>;
        case Rgb888: return &RowRuns<Rgb888>;
        case Bgr888: return &RowRuns<Bgr888>;
        case Xrgb8888: return &RowRuns<Xrgb8888>;
        case Xbgr8888: return &RowRuns<Xbgr8888>;
        case Argb8888: return &RowRuns<Argb8888>;
        case Abgr8888: return &RowRuns<Abgr8888>;
        default: return nullptr;
    }
}

}  // namespace

bool MakeKeyRunForm(const CSurfaceInfo& info, std::uint32_t key, std::size_t maxRuns, KeyRunForm* out) {
    const RowRunsFn rowRuns = RowRunsFor(info.type);
    if (!rowRuns || !info.hasMemory || !info.bits || info.width < 1 || info.height < 1 || info.width > 0xFFFF)
        return false;
    out->made = FormFingerprint::Of(info, key);
    out->rowStart.assign(1, 0);
    out->rowStart.reserve(static_cast<std::size_t>(info.height) + 1);
    out->runs.clear();
    for (int y = 0; y < info.height; ++y) {
        if (!rowRuns(info.PixelAddress(0, y), info.width, key, maxRuns, out->runs)) return false;
        out->rowStart.push_back(static_cast<std::uint32_t>(out->runs.size()));
    }
    out->runs.shrink_to_fit();
    // The runs pay; now their pixels, packed.
    const std::size_t bpp = static_cast<std::size_t>(info.GetBytesPerPixel());
    std::size_t bytes = 0;
    for (KeyRun& run : out->runs) {
        if (bytes > std::numeric_limits<std::uint32_t>::max()) return false;
        run.at = static_cast<std::uint32_t>(bytes);
        bytes += (run.end - run.begin) * bpp;
    }
    // Appended run by run into reserved memory: written once, not cleared
    // first (a picture's size of memory touched twice, mid-frame).
    out->pixels.clear();
    out->pixels.reserve(bytes);
    for (int y = 0; y < info.height; ++y) {
        const std::uint32_t* start = out->rowStart.data() + y;
        for (const KeyRun *run = out->runs.data() + start[0], *end = out->runs.data() + start[1]; run != end; ++run) {
            const std::uint8_t* from = info.PixelAddress(run->begin, y);
            out->pixels.insert(out->pixels.end(), from, from + (run->end - run->begin) * bpp);
        }
    }
    return true;
}

std::size_t KeyRunLimit(const CSurfaceInfo& info) {
    // One run per 256 bytes of picture on average at most with the AVX2
    // rows, per 128 with the SSE2 ones. Measured on 640 x 480 pictures of
    // alternating runs and gaps of equal length, the form loses to the AVX2
    // rows at 32 bytes each (1.6x slower), breaks even at 64 and wins from
    // 128 on (1.4x on 32-bit pixels, 1.6x on 16-bit). The SSE2 rows, with
    // two registers a block, lose already at runs of 64 bytes: the form
    // copies those 1.2x as fast. The limit keeps the forms where they win.
    const std::uint64_t kBytesPerRun = cpu::Current().avx2 ? 256 : 128;
    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(info.width, 0)) *
                                static_cast<std::uint64_t>(std::max(info.height, 0)) *
                                static_cast<std::uint64_t>(std::max(info.GetBytesPerPixel(), 0));
    return static_cast<std::size_t>(bytes / kBytesPerRun);
}

int FirstStaleRow(const KeyRunForm& form, const CSurfaceInfo& info) {
    if (form.made != FormFingerprint::Of(info, form.made.key)) return 0;
    const RowRunsFn rowRuns = RowRunsFor(info.type);
    if (!rowRuns || form.rowStart.size() != static_cast<std::size_t>(info.height) + 1) return 0;
    const std::size_t bpp = static_cast<std::size_t>(info.GetBytesPerPixel());
    std::vector<KeyRun> row;
    for (int y = 0; y < info.height; ++y) {
        row.clear();
        rowRuns(info.PixelAddress(0, y), info.width, form.made.key, static_cast<std::size_t>(info.width), row);
        const std::size_t first = form.rowStart[static_cast<std::size_t>(y)];
        const std::size_t count = form.rowStart[static_cast<std::size_t>(y) + 1] - first;
        if (count != row.size()) return y;
        for (std::size_t i = 0; i < count; ++i) {
            const KeyRun& run = form.runs[first + i];
            if (row[i].begin != run.begin || row[i].end != run.end) return y;
            const std::size_t bytes = (run.end - run.begin) * bpp;
            if (run.at + bytes > form.pixels.size() ||
                std::memcmp(form.pixels.data() + run.at, info.PixelAddress(run.begin, y), bytes) != 0)
                return y;
        }
    }
    return -1;
}

}  // namespace blit

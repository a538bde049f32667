// The opening's timing file on any bytes, read as the opening scene reads it
// (through a file name): either the built-in timing or timings the slide
// show can run on, with every picture at least two ticks long, the marks
// rising, the last one never reached and the whitening starting before the
// show ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frame/memory_file.h"
#include "game/scenes/opening_timings.h"

namespace {

void Check(const OpeningTimings& t) {
    if (t.marks[0] != 0 || t.marks[kOpeningPictures] != kNeverMark) std::abort();
    for (int k = 1; k < kOpeningPictures; ++k) {
        const std::int32_t duration = t.marks[std::size_t(k)] - t.marks[std::size_t(k - 1)];
        if (duration < 2 || duration > kSlideShowEnd) std::abort();
    }
    if (t.whiteFrom < 0 || t.whiteFrom >= kOpeningPictures) std::abort();
    if (t.marks[std::size_t(t.whiteFrom)] >= kSlideShowEnd) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = ParseOpeningTimings(bytes)) Check(*parsed);

    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = RegisterMemoryFile(block.data(), static_cast<std::uint32_t>(block.size()));
    const OpeningTimings loaded = LoadOpeningTimings(name.c_str());
    UnregisterMemoryFile(block.data());
    Check(loaded);
    // What the file gives is what parsing its bytes gives.
    const auto parsed = ParseOpeningTimings(bytes);
    const OpeningTimings expected = parsed ? *parsed : DefaultOpeningTimings();
    if (loaded.marks != expected.marks || loaded.whiteFrom != expected.whiteFrom) std::abort();
    return 0;
}

#include "game/scenes/opening_timings.h"

#include <vector>

#include "frame/file.h"

namespace {

constexpr int kDefaultDuration = 36;
constexpr int kDefaultWhiteFrom = 40;

// White space, an optional sign, digits; the rest of the line is ignored and
// a line without digits reads 0. Fifteen bytes hold at most fifteen digits,
// so the value always fits in 64 bits.
std::int64_t LineValue(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
    std::int64_t value = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') value = value * 10 + (line[at++] - '0');
    return negative ? -value : value;
}

// The whole lines of the text, without their CR LF (a lone LF ends a line
// too); nothing when a line is longer than the reader takes.
std::optional<std::vector<std::string_view>> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kOpeningLineMax) return std::nullopt;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::optional<OpeningTimings> ParseOpeningTimings(std::string_view bytes) {
    const std::optional<std::vector<std::string_view>> lines = Lines(bytes);
    if (!lines || lines->size() < kOpeningPictures) return std::nullopt;
    OpeningTimings timings;
    timings.marks[0] = 0;
    for (int k = 1; k < kOpeningPictures; ++k) {
        const std::int64_t duration = LineValue((*lines)[std::size_t(k - 1)]);
        // Each picture fades in over half its time: two ticks at least.
        if (duration < 2 || duration > kSlideShowEnd) return std::nullopt;
        timings.marks[std::size_t(k)] = timings.marks[std::size_t(k - 1)] + std::int32_t(duration);
    }
    timings.marks[kOpeningPictures] = kNeverMark;
    const std::int64_t whiteFrom = LineValue((*lines)[kOpeningPictures - 1]);
    if (whiteFrom < 0 || whiteFrom >= kOpeningPictures) return std::nullopt;
    timings.whiteFrom = std::int32_t(whiteFrom);
    if (timings.marks[std::size_t(whiteFrom)] >= kSlideShowEnd) return std::nullopt;
    return timings;
}

OpeningTimings DefaultOpeningTimings() {
    OpeningTimings timings;
    for (int k = 1; k < kOpeningPictures; ++k) timings.marks[std::size_t(k)] = k * kDefaultDuration;
    timings.marks[kOpeningPictures] = kNeverMark;
    timings.whiteFrom = kDefaultWhiteFrom;
    return timings;
}

OpeningTimings LoadOpeningTimings(const char* path) {
    CFile file;
    if (file.Read(path) == 0 && file.GetMemory()) {
        const std::string_view bytes(reinterpret_cast<const char*>(file.GetMemory()), file.GetSize());
        if (std::optional<OpeningTimings> timings = ParseOpeningTimings(bytes)) return *timings;
    }
    return DefaultOpeningTimings();
}

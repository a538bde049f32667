/*
 * Reads from the environment where presented frames are dumped and which ones. Parse splits the
 * text at commas into inclusive ranges, and Contains looks a frame number up in them; a default
 * list holds every frame.
 */
#include "platform/headless/dump_frames.h"

#include <charconv>
#include <cstdlib>
#include "platform/environment.h"

namespace platform::headless {
namespace {

bool ReadNumber(const std::string& text, std::uint64_t* value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // An overflow sets the error code, and the end check refuses trailing text, so "12a" fails, as
    // do a sign or a leading space.
    const auto [stop, ec] = std::from_chars(text.data(), end, *value);
    return ec == std::errc() && stop == end && *value >= 1;
}

}  // namespace

std::string DumpFolderFromEnvironment() { return EnvironmentValue("MORVEL_DUMP"); }

bool DumpFrameList::Parse(const std::string& text, DumpFrameList* list, std::string* reason) {
    // Built apart from the result, so a failed parse leaves the caller's list as it was.
    DumpFrameList parsed;
    parsed.all_ = false;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const std::size_t dash = part.find('-');
        std::uint64_t first = 0, last = 0;
        // A single number is read twice and becomes a range of one: "120" gives 120 to 120. In
        // "5-" the second half is empty, so it fails.
        const bool read = dash == std::string::npos
                              ? ReadNumber(part, &first) && ReadNumber(part, &last)
                              : ReadNumber(part.substr(0, dash), &first) && ReadNumber(part.substr(dash + 1), &last);
        if (!read || last < first) {
            if (reason) *reason = "\"" + part + "\" is not a frame number from 1 or a range FIRST-LAST of them";
            return false;
        }
        parsed.ranges_.emplace_back(first, last);
        if (comma == std::string::npos) break;
        // After a trailing comma the next part is empty and is refused.
        at = comma + 1;
    }
    *list = std::move(parsed);
    return true;
}

bool DumpFrameList::FromEnvironment(DumpFrameList* list, std::string* reason) {
    const std::string text = EnvironmentValue("MORVEL_DUMP_FRAMES");
    if (text.empty()) {
        *list = DumpFrameList();
        return true;
    }
    return Parse(text, list, reason);
}

bool DumpFrameList::Contains(std::uint64_t frame) const {
    if (all_) return true;
    for (const auto& [first, last] : ranges_)
        if (frame >= first && frame <= last) return true;
    return false;
}

}  // namespace platform::headless

#pragma once
// Which presented frames MORVEL_DUMP writes: all of them, or the numbers
// MORVEL_DUMP_FRAMES lists ("120,400-410,2000": single frames and inclusive
// ranges, counted from 1 as the file names are). A long headless run can
// then keep the frames a test looks at without writing every other one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::headless {

// The folder MORVEL_DUMP names for the presented frames; empty when unset.
std::string DumpFolderFromEnvironment();

class DumpFrameList {
public:
    // Every frame.
    DumpFrameList() = default;

    // Reads a list; false with the reason (naming the bad part) when it is
    // empty, holds something other than numbers from 1, or a range that
    // runs backwards.
    static bool Parse(const std::string& text, DumpFrameList* list, std::string* reason);
    // The list MORVEL_DUMP_FRAMES gives (every frame when it is unset or
    // empty); false with the reason when the value cannot be read.
    static bool FromEnvironment(DumpFrameList* list, std::string* reason);

    bool Contains(std::uint64_t frame) const;

private:
    bool all_ = true;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
};

}  // namespace platform::headless

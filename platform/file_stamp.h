#pragma once
// What tells one state of a file from another without opening it: its
// identity on the disk, its size and the times its data and its entry last
// changed. A file written to, replaced, grown or shrunk, or one that comes or
// goes, gets another stamp; the same bytes rewritten in place within one
// tick of the host's file clock may keep it.

#include <cstdint>
#include <string_view>

namespace platform {

struct FileStamp {
    bool exists = false;  // something stands under the name (links followed)
    std::uint32_t kind = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what stands under the system path now; looked at, never
// opened (an open may have an effect of its own: a named pipe's writer goes
// on, a device wakes).
FileStamp StampOf(std::string_view systemPath);

// The stamp of an open file (its descriptor); one that does not exist when
// the host cannot tell.
FileStamp StampOfDescriptor(int fd);

}  // namespace platform

/*
 * Turns the host's stat results into stamps; the lookups by path and by descriptor share one
 * conversion, so both give equal stamps for the same unchanged file, and a failed lookup gives the
 * default stamp.
 */
#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/host_path.h"

namespace platform {
namespace {

FileStamp StampOfStatus(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    // Only the file type bits are kept; a change of permissions shows in changedNs instead.
    stamp.kind = static_cast<std::uint32_t>(st.st_mode & S_IFMT);
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

FileStamp StampOf(std::string_view systemPath) {
    struct stat st;
    const HostPlace place = PlaceOf(systemPath);
    // With no flags a link is followed, so one that leads to nothing counts as missing.
    if (::fstatat(AtFolder(place), place.path.c_str(), &st, 0) != 0) return FileStamp{};
    return StampOfStatus(st);
}

FileStamp StampOfDescriptor(int fd) {
    struct stat st;
    // InputFile::Stamp passes -1 when no file is open.
    if (fd < 0 || ::fstat(fd, &st) != 0) return FileStamp{};
    return StampOfStatus(st);
}

}  // namespace platform

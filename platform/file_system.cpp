#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/diagnostics.h"
#include "platform/open_inside.h"
#include "platform/text.h"
#include "platform/unique_dir.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

// The folder holding a host path ("" for the current one) and the name in it.
std::string ParentOf(const std::string& hostPath) {
    const auto slash = hostPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

std::string LeafOf(const std::string& hostPath) {
    const auto slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// How a folder is opened to read its entries or to write in it: never
// waiting on the open, never taking a terminal.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The entries of the folder `path` from `at`, to be read; null when it
// cannot be opened.
DIR* OpenDirectory(int at, const std::string& path) {
    const int fd = ::openat(at, path.c_str(), kFolderFlags);
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir) ::close(fd);
    return dir;
}

// The longest chain of symbolic links a write follows, as the host's own
// lookups do.
constexpr int kMaxLinkHops = 40;

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

// The file a write to `hostPath` replaces. A symbolic link is followed to its
// target, so that the new file is renamed over the target and the link stays
// a link. Only a regular file is ever replaced: a pipe, a device, a socket or
// a folder under the name, a link that leads to nothing, or links that go
// round in a loop refuse the write (false, with the reason in `why`), since
// a rename would put a plain file in the place of the node, or a new file
// somewhere the player never named. A name that does not exist yet is made.
// `reached` is the last place the links led to, also when it is refused.
bool FindWriteTarget(const std::string& hostPath, std::string& reached, std::string& why) {
    std::string& path = reached;
    path = hostPath;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            // The name itself may be new (its folder is the caller's
            // business); a link's target must exist.
            if (hop == 0) return true;
            why = "a symbolic link to " + path + ", which does not exist";
            return false;
        }
        if (S_ISREG(st.st_mode)) return true;
        if (!S_ISLNK(st.st_mode)) {
            const std::string through = path == hostPath ? std::string() : " (through a link: " + path + ")";
            why = std::string(KindOf(st.st_mode)) + ", not a file" + through;
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
            why = "a symbolic link that cannot be read";
            return false;
        }
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link[0] == '/') {
            path = link;
        } else {
            const std::string folder = ParentOf(path);
            path = folder.empty() ? link : (folder == "/" ? folder : folder + "/") + link;
        }
    }
    why = "symbolic links that go round in a loop";
    return false;
}

// The folder (opened, in `folder`) and the name in it that a write to
// `hostPath` replaces, with the links on the way followed. With
// `insideFolder` (a host path), the place the links lead to must lie inside
// that folder, judged as a read inside it is: LeftFolder otherwise, before
// anything else is said about the name. Refusals of the name itself are said
// once for it.
WriteResult FindWriteFolder(const std::string& hostPath, const std::string& insideFolder, UniqueFd& folder,
                            std::string& leaf) {
    std::string reached, why;
    const bool found = FindWriteTarget(hostPath, reached, why);
    const std::string parent = ParentOf(reached).empty() ? "." : ParentOf(reached);
    if (!insideFolder.empty()) {
        InsideOpen inside = OpenInside(insideFolder, parent, kFolderFlags);
        if (inside.left) return WriteResult::LeftFolder;
        folder = std::move(inside.fd);
    } else if (found) {
        folder.Reset(::open(parent.c_str(), kFolderFlags));
    }
    if (!found) {
        ReportErrorOnce("write:" + hostPath, Utf8ToSjis(hostPath + ": " + why + "; nothing is written there"));
        return WriteResult::NotCreated;
    }
    if (!folder.IsOpen()) return WriteResult::NotCreated;
    leaf = LeafOf(reached);
    return WriteResult::Done;
}

// The name of every new file written beside the one it replaces.
constexpr std::string_view kSiblingPrefix = ".morvel-write-";

// A new file in the folder `folderFd` for writing the replacement of
// `leaf` there, with the permissions of the file it replaces (a new file
// gets the usual ones); its name goes to `name`. -1 when none can be made.
int CreateSiblingIn(int folderFd, const std::string& leaf, std::string& name) {
    struct stat st;
    const mode_t mode = ::fstatat(folderFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                            ? (st.st_mode & 07777)
                            : 0644;
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> made{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // Six letters, as a temporary file's name has them: the process, the
        // clock and a count, mixed.
        std::uint64_t bits = (made.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull ^
                             static_cast<std::uint64_t>(::getpid()) << 40 ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                             static_cast<std::uint64_t>(now.tv_sec) << 30;
        bits ^= bits >> 31;
        bits *= 0xBF58476D1CE4E5B9ull;
        bits ^= bits >> 29;
        std::string candidate(kSiblingPrefix);
        for (int i = 0; i < 6; ++i, bits /= 62) candidate += kLetters[bits % 62];
        const int fd =
            ::openat(folderFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::fchmod(fd, mode);
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Data files are read only from regular files: a pipe or a device would
// block the start or never end. Anything else counts as missing, and says so
// once (a folder under a file's name stays silent: callers probe for those).
bool RefuseSpecialFile(const std::string& hostPath, mode_t mode) {
    if (S_ISREG(mode)) return false;
    if (!S_ISDIR(mode))
        ReportErrorOnce("special:" + hostPath,
                        Utf8ToSjis(hostPath + ": " + KindOf(mode) + ", not a file; taken as missing"));
    return true;
}

// Writes the replacement of `leaf` in the folder `folderFd` (opened for
// reading): a new file there, flushed, renamed over it, and the folder
// flushed after the rename, so that the new name survives a power loss as
// well (without it the disk may bring back the old file, or none). The
// folder's flush is best effort: some file systems cannot sync a folder, and
// the rename itself has already happened.
WriteResult ReplaceIn(int folderFd, const std::string& leaf, const void* data, std::size_t size) {
    std::string sibling;
    UniqueFd fd(CreateSiblingIn(folderFd, leaf, sibling));
    if (!fd.IsOpen()) return WriteResult::NotCreated;
    if (!WriteAll(fd.Get(), data, size)) {
        fd.Close();
        ::unlinkat(folderFd, sibling.c_str(), 0);
        return WriteResult::WriteFailed;
    }
    const bool synced = ::fsync(fd.Get()) == 0;
    const bool closed = fd.Close();
    if (!synced || !closed || ::renameat(folderFd, sibling.c_str(), folderFd, leaf.c_str()) != 0) {
        ::unlinkat(folderFd, sibling.c_str(), 0);
        return WriteResult::CloseFailed;
    }
    ::fsync(folderFd);
    return WriteResult::Done;
}

std::string TemporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

InputFile::~InputFile() { Close(); }

namespace {

// Opened without blocking, so that a named pipe with no writer cannot hold
// the caller; only a regular file is kept, in blocking mode.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Opens the file at `file` where it lies inside `folder`. Both below one
// held folder, the file is looked up from the descriptor of that folder (or
// of `folder` opened from it), never by a path that a move of the folder
// would leave behind.
InsideOpen OpenInsidePlace(const HostPlace& folder, const HostPlace& file, int flags) {
    if (folder.folder >= 0 && folder.folder == file.folder) {
        if (folder.path == ".") return OpenInsideAt(folder.folder, file.path, flags);
        if (file.path.starts_with(folder.path + "/")) {
            const UniqueFd below(::openat(folder.folder, folder.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!below.IsOpen()) {
                InsideOpen out;
                out.error = errno;
                return out;
            }
            return OpenInsideAt(below.Get(), file.path.substr(folder.path.size() + 1), flags);
        }
    }
    return OpenInside(HostPathOf(folder), HostPathOf(file), flags);
}

}  // namespace

bool InputFile::Open(std::string_view systemPath, std::string_view insideFolder) {
    Close();
    const HostPlace place = PlaceOf(systemPath);
    const auto name = [&] { return HostPathOf(place); };
    if (!insideFolder.empty()) {
        InsideOpen inside = OpenInsidePlace(PlaceOf(insideFolder), place, kReadFlags);
        return Take(inside, name);
    }
    InsideOpen plain;
    plain.fd = UniqueFd(::openat(AtFolder(place), place.path.c_str(), kReadFlags));
    plain.error = errno;
    return Take(plain, name);
}

bool InputFile::Open(const HeldFolder& folder, const std::string& name) {
    Close();
    InsideOpen inside = OpenInsideAt(folder.Descriptor(), name, kReadFlags);
    return Take(inside, [&] { return folder.Where() + "/" + name; });
}

bool InputFile::Take(InsideOpen& inside, const std::function<std::string()>& hostPath) {
    openError_.clear();
    leftFolder_ = false;
    leavingLink_.clear();
    linkTarget_.clear();
    const auto fail = [&](int error) {
        openError_ = std::generic_category().message(error);
        return false;
    };
    if (inside.left) {
        leftFolder_ = true;
        leavingLink_ = Utf8ToSjis(inside.link);
        linkTarget_ = Utf8ToSjis(inside.target);
        return false;
    }
    UniqueFd fd = std::move(inside.fd);
    if (!fd.IsOpen()) {
        // A name that is not there is not an error of its own: the caller
        // looks further (the archives).
        if (inside.error == ENOENT || inside.error == ENOTDIR) return false;
        return fail(inside.error);
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return fail(errno);
    if (RefuseSpecialFile(hostPath(), st.st_mode)) {
        openError_ = S_ISDIR(st.st_mode) ? "a folder, not a file" : std::string(KindOf(st.st_mode)) + ", not a file";
        return false;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);
    fd_ = std::move(fd);
    return true;
}

bool InputFile::Size(std::uint64_t& size) const {
    struct stat st;
    if (!fd_.IsOpen() || ::fstat(fd_.Get(), &st) != 0 || st.st_size < 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

FileStamp InputFile::Stamp() const { return StampOfDescriptor(fd_.IsOpen() ? fd_.Get() : -1); }

bool InputFile::Read(void* buffer, std::size_t n) {
    if (!fd_.IsOpen()) return false;
    char* p = static_cast<char*>(buffer);
    while (n > 0) {
        const ssize_t got = ::read(fd_.Get(), p, n);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool InputFile::Seek(std::uint64_t offset) {
    if (!fd_.IsOpen() || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    return ::lseek(fd_.Get(), static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool InputFile::Close() { return fd_.Close(); }

WriteResult ReplaceFile(std::string_view systemPath, const void* data, std::size_t size,
                        std::string_view insideFolder) {
    UniqueFd folder;
    std::string leaf;
    const WriteResult found = FindWriteFolder(
        HostPath(systemPath), insideFolder.empty() ? std::string() : HostPath(insideFolder), folder, leaf);
    if (found != WriteResult::Done) return found;
    return ReplaceIn(folder.Get(), leaf, data, size);
}

void LetWritesFailPastFileSizeLimit() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

int RemoveStaleReplacements(std::string_view folderSystemPath) {
    HeldFolder folder;
    return folder.Open(folderSystemPath) ? RemoveStaleReplacements(folder) : 0;
}

int RemoveStaleReplacements(const HeldFolder& folder) {
    if (!folder.IsOpen()) return 0;
    // A directory stream of its own: the held descriptor keeps its place.
    const int fd = folder.Descriptor();
    const UniqueDir dir(::fdopendir(::fcntl(fd, F_DUPFD_CLOEXEC, 0)));
    if (!dir) return 0;
    ::rewinddir(dir.get());
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // Six characters follow the prefix, as in every name CreateSiblingIn makes.
        if (name.size() != kSiblingPrefix.size() + 6 || !name.starts_with(kSiblingPrefix)) continue;
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) stale.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : stale)
        if (::unlinkat(fd, name.c_str(), 0) == 0) ++removed;
    return removed;
}

bool HeldFolder::Keep(int fd) {
    if (fd < 0) {
        error_ = std::generic_category().message(errno);
        return false;
    }
    fd_.Reset(fd);
    error_.clear();
    return true;
}

bool HeldFolder::Open(std::string_view systemPath) {
    fd_.Close();
    throughLink_ = false;
    const HostPlace place = PlaceOf(systemPath);
    struct stat st;
    missing_ = ::fstatat(AtFolder(place), place.path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    return Keep(::openat(AtFolder(place), place.path.c_str(), kFolderFlags));
}

bool HeldFolder::OpenIn(const HeldFolder& parent, const std::string& name, bool create) {
    fd_.Close();
    throughLink_ = false;
    missing_ = false;
    if (!parent.IsOpen()) {
        error_ = "the folder it is in is not open";
        return false;
    }
    // A link under the name is not replaced by a folder: mkdirat finds it
    // there, and the open below follows it.
    if (create && ::mkdirat(parent.Descriptor(), name.c_str(), 0755) != 0 && errno != EEXIST) return Keep(-1);
    struct stat st;
    const bool there = ::fstatat(parent.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    missing_ = !there && errno == ENOENT;
    throughLink_ = there && S_ISLNK(st.st_mode);
    return Keep(::openat(parent.Descriptor(), name.c_str(), kFolderFlags));
}

std::string LinkTextIn(const HeldFolder& folder, const std::string& name) {
    if (!folder.IsOpen()) return std::string();
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlinkat(folder.Descriptor(), name.c_str(), buffer.data(), buffer.size());
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string HeldFolder::Where() const { return IsOpen() ? PathOfDescriptor(fd_.Get()) : std::string(); }

bool HeldFolder::IsGone() const {
    struct stat st;
    return !IsOpen() || (::fstat(fd_.Get(), &st) == 0 && st.st_nlink == 0);
}

WriteResult ReplaceFile(const HeldFolder& folder, const std::string& name, const void* data, std::size_t size) {
    if (!folder.IsOpen()) return WriteResult::NotCreated;
    const int fd = folder.Descriptor();
    // A plain file of the folder (or a new one) is replaced right there, in
    // the folder held.
    struct stat st;
    const bool plain =
        ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? S_ISREG(st.st_mode) : errno == ENOENT;
    if (plain && name.find('/') == std::string::npos) return ReplaceIn(fd, name, data, size);
    // A link, or something else: followed and judged from where the folder
    // is now, as a read inside it is.
    const std::string where = folder.Where();
    if (where.empty()) return WriteResult::NotCreated;
    UniqueFd target;
    std::string leaf;
    const WriteResult found = FindWriteFolder(where + "/" + name, where, target, leaf);
    if (found != WriteResult::Done) return found;
    return ReplaceIn(target.Get(), leaf, data, size);
}

bool FileExists(const HeldFolder& folder, const std::string& name) {
    if (!folder.IsOpen()) return false;
    const InsideOpen inside = OpenInsideAt(folder.Descriptor(), name, O_PATH);
    struct stat st;
    return inside.fd.IsOpen() && ::fstat(inside.fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RenameFile(const HeldFolder& folder, const std::string& from, const std::string& to) {
    return folder.IsOpen() && ::renameat(folder.Descriptor(), from.c_str(), folder.Descriptor(), to.c_str()) == 0;
}

FolderClaim::~FolderClaim() { Release(); }

namespace {

// The mark a claim writes into the lock file, followed by its process number.
constexpr std::string_view kClaimMark = "morvel game folder claim by process ";

// What the lock file holds (its first line, at most a short one).
std::string ReadMark(int fd) {
    char buffer[128];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    std::string text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    const auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Whether `mark` is a claim's, or the start of one being written (the holder
// writes it just after it took the lock, so a claim met at that moment reads
// an empty file or part of the line); the holder's process number when it is
// there.
bool IsClaimMark(const std::string& mark, long& process) {
    process = 0;
    if (mark.size() <= kClaimMark.size()) return kClaimMark.starts_with(mark);
    if (!mark.starts_with(kClaimMark)) return false;
    const std::string number = mark.substr(kClaimMark.size());
    if (number.find_first_not_of("0123456789") != std::string::npos) return false;
    process = std::strtol(number.c_str(), nullptr, 10);
    return true;
}

// Takes the lock of the open file `fd` now or not at all: 0, or the host's
// error number (EWOULDBLOCK when another open file holds it).
int LockAtOnce(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// The mark as it may be quoted in a message: printable ASCII only.
std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) out += c >= 0x20 && c < 0x7F ? c : '?';
    return out;
}

}  // namespace

FolderClaim::Result FolderClaim::Claim(std::string_view folderSystemPath) {
    Release();
    HeldFolder folder;
    if (!folder.Open(folderSystemPath)) {
        error_ = folder.Error();
        return Result::Unavailable;
    }
    return Claim(folder);
}

FolderClaim::Result FolderClaim::Claim(const HeldFolder& folder) {
    Release();
    error_.clear();
    holder_ = 0;
    const std::string lockFile = kLockFileName;
    if (!folder.IsOpen()) {
        error_ = "the folder is not open";
        return Result::Unavailable;
    }
    struct stat st;
    // Something else than a file under the lock file's name (a folder or a
    // link that came with the game, say) cannot carry the claim.
    const auto standsInstead = [&] {
        return ::fstatat(folder.Descriptor(), kLockFileName, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode);
    };
    const auto kind = [&] {
        return lockFile + " is " + (S_ISLNK(st.st_mode) ? "a symbolic link" : KindOf(st.st_mode)) +
               ", not the game's lock file";
    };
    if (standsInstead()) return ClaimFolderItself(folder, kind());
    UniqueFd fd(::openat(folder.Descriptor(), kLockFileName,
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600));
    if (!fd.IsOpen()) {
        const int error = errno;
        // Put there since the look above.
        if (standsInstead()) return ClaimFolderItself(folder, kind());
        // A lock file this process may not write (read-only, another
        // user's) could carry no mark, and a copy that may not even read it
        // could not lock it.
        const bool there = ::fstatat(folder.Descriptor(), kLockFileName, &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (there && error == EACCES && st.st_uid != ::geteuid())
            return ClaimFolderItself(folder, lockFile + " belongs to another user (user " + std::to_string(st.st_uid) +
                                                 ") and cannot be opened for writing");
        return ClaimFolderItself(folder, lockFile + (there ? " cannot be opened for writing: " : " cannot be made: ") +
                                             std::generic_category().message(error));
    }
    if (::fstat(fd.Get(), &st) != 0) {
        error_ = lockFile + ": " + std::generic_category().message(errno);
        return Result::Unavailable;
    }
    if (!S_ISREG(st.st_mode)) return ClaimFolderItself(folder, kind());
    // Its other name may lie anywhere, outside the game folder or as the
    // lock file of a copy of the folder: the mark would be written there.
    if (st.st_nlink > 1)
        return ClaimFolderItself(folder, lockFile + " is a file of " + std::to_string(st.st_nlink) +
                                             " names (a hard link), not the game's lock file");
    // What no claim wrote is left as it is (unless another program holds it
    // now, which is said as such); a claim writing its mark at this moment
    // leaves an empty file or part of the line. A shared lock only asks:
    // claims asking at once do not keep each other from it.
    const std::string found = ReadMark(fd.Get());
    long writer = 0;
    if (!IsClaimMark(found, writer)) {
        const std::string holds = lockFile + " holds \"" + Printable(found.substr(0, 60)) + "\"";
        if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            error_ = holds + ", no mark of a copy of the game";
            return Result::HeldByOther;
        }
        fd.Close();
        return ClaimFolderItself(folder, holds + ", not the game's lock file");
    }
    // The lock belongs to this open file, not to the process: a second
    // claim in the same process is refused like one from elsewhere.
    if (const int locked = LockAtOnce(fd.Get()); locked != 0) {
        if (locked != EWOULDBLOCK) {
            error_ = lockFile + " cannot be locked: " + std::generic_category().message(locked);
            return Result::Unavailable;
        }
        const std::string mark = ReadMark(fd.Get());
        if (IsClaimMark(mark, holder_)) return Result::InUse;
        error_ = lockFile + " holds \"" + Printable(mark.substr(0, 60)) + "\", no mark of a copy of the game";
        return Result::HeldByOther;
    }
    // Looked at again under the lock: a name or a line put there since is
    // not written over.
    if (::fstat(fd.Get(), &st) != 0 || st.st_nlink != 1 || !IsClaimMark(ReadMark(fd.Get()), writer)) {
        fd.Close();
        return ClaimFolderItself(folder, lockFile + " changed as it was claimed, not the game's lock file");
    }
    // The lock is this claim's, so nothing else writes the file now. A mark
    // that cannot be written leaves the file empty, which other claims still
    // take for this one.
    const std::string mark = std::string(kClaimMark) + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd.Get(), 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd.Get(), mark.data(), mark.size(), 0);
    }
    fd_ = std::move(fd);
    // Another program's lock on the folder is no claim: the folder's lock is
    // only taken where it is free.
    if (UniqueFd self(::openat(folder.Descriptor(), ".", kFolderFlags)); self.IsOpen() && LockAtOnce(self.Get()) == 0)
        folderFd_ = std::move(self);
    return Result::Claimed;
}

FolderClaim::Result FolderClaim::ClaimFolderItself(const HeldFolder& folder, const std::string& instead) {
    // An open of its own: the lock goes with the open file, and the held
    // folder's descriptor is its owner's.
    UniqueFd fd(::openat(folder.Descriptor(), ".", kFolderFlags));
    const int locked = fd.IsOpen() ? LockAtOnce(fd.Get()) : errno;
    if (locked == 0) {
        fd_ = std::move(fd);
        return Result::Claimed;
    }
    if (locked == EWOULDBLOCK) {
        error_ = instead + ", and the folder itself is locked";
        return Result::InUse;
    }
    error_ = instead + ", and the folder itself cannot be locked: " + std::generic_category().message(locked);
    return Result::Unavailable;
}

void FolderClaim::Release() {
    fd_.Close();
    folderFd_.Close();
}

bool OpenStream(std::string_view systemPath, const char* mode, Stream& stream, std::string_view insideFolder) {
    stream = Stream();
    if (!mode || !*mode) return false;
    if (mode[0] != 'w') {
        const HostPlace place = PlaceOf(systemPath);
        // Reading or appending: an existing entry must be a regular file,
        // opened without waiting and looked at before it is used.
        const bool both = std::strchr(mode, '+') != nullptr;
        int flags = (both ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY)) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        if (mode[0] == 'a') flags |= O_APPEND | O_CREAT;
        InsideOpen opened;
        if (insideFolder.empty()) {
            opened.fd = UniqueFd(::openat(AtFolder(place), place.path.c_str(), flags, 0644));
            opened.error = errno;
        } else {
            opened = OpenInsidePlace(PlaceOf(insideFolder), place, flags);
        }
        struct stat st;
        if (!opened.fd.IsOpen() || ::fstat(opened.fd.Get(), &st) != 0 ||
            RefuseSpecialFile(HostPathOf(place), st.st_mode))
            return false;
        const int now = ::fcntl(opened.fd.Get(), F_GETFL);
        if (now < 0 || ::fcntl(opened.fd.Get(), F_SETFL, now & ~O_NONBLOCK) != 0) return false;
        stream.file = ::fdopen(opened.fd.Get(), mode);
        if (stream.file) opened.fd.Release();  // the stream closes it from here on
        return stream.file != nullptr;
    }
    const std::string host = HostPath(systemPath);
    const std::string folder = insideFolder.empty() ? std::string() : HostPath(insideFolder);
    UniqueFd target;
    std::string leaf;
    if (FindWriteFolder(host, folder, target, leaf) != WriteResult::Done) return false;
    std::string sibling;
    UniqueFd fd(CreateSiblingIn(target.Get(), leaf, sibling));
    if (!fd.IsOpen()) return false;
    // The C library takes the same mode letters for the descriptor ("w" and
    // "w+" would truncate; the new file is empty anyway).
    std::FILE* file = ::fdopen(fd.Get(), mode);
    if (!file) {
        fd.Close();
        ::unlinkat(target.Get(), sibling.c_str(), 0);
        return false;
    }
    fd.Release();  // the stream closes it from here on
    stream.file = file;
    stream.folder = std::move(target);
    stream.pendingName = sibling;
    stream.targetName = leaf;
    return true;
}

int CloseStream(Stream& stream) {
    if (!stream.file) return 0;
    std::FILE* file = stream.file;
    stream.file = nullptr;
    if (!stream.folder.IsOpen()) return std::fclose(file);
    const int folder = stream.folder.Get();
    bool ok = !stream.failed && std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    ok = ok && ::renameat(folder, stream.pendingName.c_str(), folder, stream.targetName.c_str()) == 0;
    if (!ok)
        ::unlinkat(folder, stream.pendingName.c_str(), 0);
    else
        ::fsync(folder);
    stream = Stream();
    return ok ? 0 : EOF;
}

bool FileExists(std::string_view systemPath) {
    // Looked at, not opened: an open may have an effect of its own (a named
    // pipe's writer goes on, a device wakes).
    struct stat st;
    const HostPlace place = PlaceOf(systemPath);
    return ::fstatat(AtFolder(place), place.path.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

std::string WhatIsThereInstead(const std::string& hostPath) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    if (S_ISREG(st.st_mode)) return std::string();
    return std::string(KindOf(st.st_mode)) + ", not a file";
}

bool RemoveFile(std::string_view systemPath) {
    const HostPlace place = PlaceOf(systemPath);
    return ::unlinkat(AtFolder(place), place.path.c_str(), 0) == 0;
}

bool RenameFile(std::string_view fromSystemPath, std::string_view toSystemPath) {
    const HostPlace from = PlaceOf(fromSystemPath);
    const HostPlace to = PlaceOf(toSystemPath);
    return ::renameat(AtFolder(from), from.path.c_str(), AtFolder(to), to.path.c_str()) == 0;
}

bool MakeDirectory(std::string_view systemPath) {
    const HostPlace place = PlaceOf(systemPath);
    const int at = AtFolder(place);
    const std::string& host = place.path;
    std::string prefix;
    std::size_t pos = 0;
    while (pos <= host.size()) {
        std::size_t slash = host.find('/', pos);
        if (slash == std::string::npos) slash = host.size();
        prefix = host.substr(0, slash);
        pos = slash + 1;
        if (prefix.empty() || prefix == "." || prefix == "..") continue;
        struct stat st;
        if (::fstatat(at, prefix.c_str(), &st, 0) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdirat(at, prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool ListDirectory(std::string_view systemPath, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const HostPlace place = PlaceOf(systemPath);
    const UniqueDir dir(OpenDirectory(AtFolder(place), place.path));
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, 0) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        entries.push_back({Utf8ToSjis(name), name, S_ISDIR(st.st_mode)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return true;
}

std::vector<std::string> CaseTwins(std::string_view systemPath) {
    // The name as written: the last component, whole double-byte characters
    // taken (the second byte of one may be the byte of a separator).
    std::size_t nameAt = 0;
    for (std::size_t i = 0; i < systemPath.size(); ++i) {
        const auto c = static_cast<unsigned char>(systemPath[i]);
        if (c == '\\' || c == '/') nameAt = i + 1;
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ++i;
    }
    const std::string written = SjisToUtf8(systemPath.substr(nameAt));
    const HostPlace place = PlaceOf(systemPath);
    const std::string taken = LeafOf(place.path);
    if (written.empty() || taken == written) return {};
    const auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const std::string folder = ParentOf(place.path);
    const UniqueDir dir(OpenDirectory(AtFolder(place), folder.empty() ? "." : folder));
    if (!dir) return {};
    std::vector<std::string> others;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != taken && lower(name) == lower(taken)) others.push_back(Utf8ToSjis(name));
    }
    if (others.empty()) return {};
    std::sort(others.begin(), others.end());
    others.insert(others.begin(), Utf8ToSjis(taken));
    return others;
}

bool MakeTemporaryFile(std::string_view prefix, std::string& systemPath) {
    const std::string folder = TemporaryFolder();
    // The game reads its temporary files back by their system path, which
    // must find this folder whatever characters its name holds.
    if (folder.starts_with('/')) KeepHostSpelling(folder);
    std::string pattern = folder + "/" + SjisToUtf8(prefix) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!UniqueFd(::mkostemp(buffer.data(), O_CLOEXEC)).IsOpen()) return false;
    systemPath = SystemPathFromHost(buffer.data());
    return !systemPath.empty();
}

}  // namespace platform

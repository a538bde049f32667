#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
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
// round in a loop refuse the write (said once for the name, false), since a
// rename would put a plain file in the place of the node, or a new file
// somewhere the player never named. A name that does not exist yet is made.
bool FindWriteTarget(const std::string& hostPath, std::string& target) {
    auto refuse = [&](const std::string& what) {
        ReportErrorOnce("write:" + hostPath, Utf8ToSjis(hostPath + ": " + what + "; nothing is written there"));
        return false;
    };
    std::string path = hostPath;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            // The name itself may be new (its folder is the caller's
            // business); a link's target must exist.
            if (hop == 0) {
                target = path;
                return true;
            }
            return refuse("a symbolic link to " + path + ", which does not exist");
        }
        if (S_ISREG(st.st_mode)) {
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            const std::string through = path == hostPath ? std::string() : " (through a link: " + path + ")";
            return refuse(std::string(KindOf(st.st_mode)) + ", not a file" + through);
        }
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
            return refuse("a symbolic link that cannot be read");
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link[0] == '/') {
            path = link;
        } else {
            const std::string folder = ParentOf(path);
            path = folder.empty() ? link : (folder == "/" ? folder : folder + "/") + link;
        }
    }
    return refuse("symbolic links that go round in a loop");
}

// The name of every new file written beside the one it replaces.
constexpr std::string_view kSiblingPrefix = ".morvel-write-";

// A new file beside `hostPath` for writing its replacement; -1 when none can
// be made.
int CreateSibling(const std::string& hostPath, std::string& siblingPath) {
    const std::string folder = ParentOf(hostPath);
    // A short name of its own, so that a name of the longest length still
    // leaves room for it.
    std::string pattern = (folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/")) +
                          std::string(kSiblingPrefix) + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    siblingPath = buffer.data();
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st;
    const mode_t mode = ::stat(hostPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    return fd;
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

// Flushes the folder holding a file that was just renamed into it, so that
// the new name survives a power loss as well (without it the disk may bring
// back the old file, or none). Best effort: some file systems cannot sync a
// folder, and the rename itself has already happened.
void SyncFolderOf(const std::string& hostPath) {
    const std::string folder = ParentOf(hostPath);
    const UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) ::fsync(fd.Get());
}

std::string TemporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    std::string folder = dir && *dir ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

InputFile::~InputFile() { Close(); }

bool InputFile::Open(std::string_view systemPath, std::string_view insideFolder) {
    Close();
    const std::string host = HostPath(systemPath);
    // Opened without blocking, so that a named pipe with no writer cannot
    // hold the caller; only a regular file is kept, in blocking mode.
    openError_.clear();
    leftFolder_ = false;
    leavingLink_.clear();
    linkTarget_.clear();
    const auto fail = [&](int error) {
        openError_ = std::generic_category().message(error);
        return false;
    };
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    UniqueFd fd;
    int error = 0;
    if (insideFolder.empty()) {
        fd = UniqueFd(::open(host.c_str(), kFlags));
        error = errno;
    } else {
        InsideOpen inside = OpenInside(HostPath(insideFolder), host, kFlags);
        if (inside.left) {
            leftFolder_ = true;
            leavingLink_ = Utf8ToSjis(inside.link);
            linkTarget_ = Utf8ToSjis(inside.target);
            return false;
        }
        fd = std::move(inside.fd);
        error = inside.error;
    }
    if (!fd.IsOpen()) {
        // A name that is not there is not an error of its own: the caller
        // looks further (the archives).
        if (error == ENOENT || error == ENOTDIR) return false;
        return fail(error);
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return fail(errno);
    if (RefuseSpecialFile(host, st.st_mode)) {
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

WriteResult ReplaceFile(std::string_view systemPath, const void* data, std::size_t size) {
    std::string host;
    if (!FindWriteTarget(HostPath(systemPath), host)) return WriteResult::NotCreated;
    std::string sibling;
    UniqueFd fd(CreateSibling(host, sibling));
    if (!fd.IsOpen()) return WriteResult::NotCreated;
    if (!WriteAll(fd.Get(), data, size)) {
        fd.Close();
        ::unlink(sibling.c_str());
        return WriteResult::WriteFailed;
    }
    const bool synced = ::fsync(fd.Get()) == 0;
    const bool closed = fd.Close();
    if (!synced || !closed || ::rename(sibling.c_str(), host.c_str()) != 0) {
        ::unlink(sibling.c_str());
        return WriteResult::CloseFailed;
    }
    SyncFolderOf(host);
    return WriteResult::Done;
}

void LetWritesFailPastFileSizeLimit() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

int RemoveStaleReplacements(std::string_view folderSystemPath) {
    const std::string host = HostPath(folderSystemPath);
    const UniqueDir dir(::opendir(host.c_str()));
    if (!dir) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // mkostemp adds exactly six characters to the prefix.
        if (name.size() != kSiblingPrefix.size() + 6 || !name.starts_with(kSiblingPrefix)) continue;
        const std::string full = host + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(full);
    }
    int removed = 0;
    for (const std::string& path : stale)
        if (::unlink(path.c_str()) == 0) ++removed;
    return removed;
}

FolderClaim::~FolderClaim() { Release(); }

namespace {

// The mark of a claim on the folder `fd` names: a name of the host's
// abstract socket space, bound for as long as the claim lives. -1 when it
// cannot be bound, with the host's error in `error` (EADDRINUSE: another
// claim holds it).
int BindClaimMark(int folderFd, int& error) {
    struct stat st;
    if (::fstat(folderFd, &st) != 0) return error = errno, -1;
    UniqueFd mark(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!mark.IsOpen()) return error = errno, -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "morvel game folder " + std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
                             std::to_string(static_cast<unsigned long long>(st.st_ino));
    // A leading NUL byte: no file is made anywhere.
    std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(mark.Get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) return error = errno, -1;
    return mark.Release();
}

}  // namespace

FolderClaim::Result FolderClaim::Claim(std::string_view folderSystemPath) {
    Release();
    error_.clear();
    const std::string host = HostPath(folderSystemPath);
    UniqueFd fd(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen()) {
        error_ = std::generic_category().message(errno);
        return Result::Unavailable;
    }
    // The mark first: of two claims made at once, the second finds it taken
    // before it could take the lock for another program's.
    int markError = 0;
    UniqueFd mark(BindClaimMark(fd.Get(), markError));
    if (!mark.IsOpen() && markError == EADDRINUSE) return Result::InUse;
    // The lock belongs to this open folder, not to the process: a second
    // claim in the same process is refused like one from elsewhere.
    int locked;
    do {
        locked = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            // Locked, but by no claim that holds the mark: another program's
            // lock (a claim where the mark could not be bound counts as one).
            if (!mark.IsOpen()) return Result::InUse;
            mark_ = std::move(mark);
            error_ = "another program holds a lock on the folder";
            return Result::HeldByOther;
        }
        error_ = std::generic_category().message(error);
        return Result::Unavailable;
    }
    fd_ = std::move(fd);
    mark_ = std::move(mark);
    return Result::Claimed;
}

void FolderClaim::Release() {
    fd_.Close();
    mark_.Close();
}

bool OpenStream(std::string_view systemPath, const char* mode, Stream& stream) {
    stream = Stream();
    if (!mode || !*mode) return false;
    const std::string host = HostPath(systemPath);
    if (mode[0] != 'w') {
        // Reading or appending: an existing entry must be a regular file.
        struct stat st;
        if (::stat(host.c_str(), &st) == 0 && RefuseSpecialFile(host, st.st_mode)) return false;
        stream.file = std::fopen(host.c_str(), mode);
        return stream.file != nullptr;
    }
    std::string target;
    if (!FindWriteTarget(host, target)) return false;
    std::string sibling;
    UniqueFd fd(CreateSibling(target, sibling));
    if (!fd.IsOpen()) return false;
    // The C library takes the same mode letters for the descriptor ("w" and
    // "w+" would truncate; the new file is empty anyway).
    std::FILE* file = ::fdopen(fd.Get(), mode);
    if (!file) {
        fd.Close();
        ::unlink(sibling.c_str());
        return false;
    }
    fd.Release();  // the stream closes it from here on
    stream.file = file;
    stream.pendingHostPath = sibling;
    stream.targetHostPath = target;
    return true;
}

int CloseStream(Stream& stream) {
    if (!stream.file) return 0;
    std::FILE* file = stream.file;
    stream.file = nullptr;
    if (stream.pendingHostPath.empty()) return std::fclose(file);
    bool ok = !stream.failed && std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    ok = ok && ::rename(stream.pendingHostPath.c_str(), stream.targetHostPath.c_str()) == 0;
    if (!ok)
        ::unlink(stream.pendingHostPath.c_str());
    else
        SyncFolderOf(stream.targetHostPath);
    stream.pendingHostPath.clear();
    stream.targetHostPath.clear();
    stream.failed = false;
    return ok ? 0 : EOF;
}

bool FileExists(std::string_view systemPath) {
    // Looked at, not opened: an open may have an effect of its own (a named
    // pipe's writer goes on, a device wakes).
    struct stat st;
    return ::stat(HostPath(systemPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool RemoveFile(std::string_view systemPath) {
    const std::string host = HostPath(systemPath);
    return ::unlink(host.c_str()) == 0;
}

bool RenameFile(std::string_view fromSystemPath, std::string_view toSystemPath) {
    const std::string from = HostPath(fromSystemPath);
    const std::string to = HostPath(toSystemPath);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeDirectory(std::string_view systemPath) {
    const std::string host = HostPath(systemPath);
    std::string prefix;
    std::size_t pos = 0;
    while (pos <= host.size()) {
        std::size_t slash = host.find('/', pos);
        if (slash == std::string::npos) slash = host.size();
        prefix = host.substr(0, slash);
        pos = slash + 1;
        if (prefix.empty() || prefix == "." || prefix == "..") continue;
        struct stat st;
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool ListDirectory(std::string_view systemPath, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::string host = HostPath(systemPath);
    const UniqueDir dir(::opendir(host.c_str()));
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        const std::string full = host + (host.back() == '/' ? "" : "/") + name;
        if (::stat(full.c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        entries.push_back({Utf8ToSjis(name), name, S_ISDIR(st.st_mode)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return true;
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

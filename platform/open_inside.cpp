#include "platform/open_inside.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {
namespace {

// How often a lookup beneath a folder is tried while the host's renames
// keep refusing it, before the real paths are compared instead.
constexpr int kBeneathAttempts = 16;

// The real path (every link followed, "." and ".." gone); empty with errno
// set when it cannot be told (a part is missing, a loop of links).
std::string RealPath(const std::string& hostPath) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(hostPath.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

bool LiesInside(const std::string& realPath, const std::string& realFolder) {
    if (realFolder == "/") return true;
    return realPath == realFolder || (realPath.starts_with(realFolder) && realPath[realFolder.size()] == '/');
}

// What the link at `hostPath` holds, as written.
std::string LinkText(const std::string& hostPath) {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink(hostPath.c_str(), buffer.data(), buffer.size());
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

InsideOpen Failed(int error) {
    InsideOpen out;
    out.error = error;
    return out;
}

// Outside, with no link to name.
InsideOpen LeftUnnamed() {
    InsideOpen out = Failed(EXDEV);
    out.left = true;
    return out;
}

// Whether the open descriptor lies inside the folder whose real path is
// `realFolder`, told by the kernel's own path of the file it opened: not
// another lookup of the names, which a link swapped in between would lead
// elsewhere than the open went. When the host cannot tell, errno says why.
bool OpenedInside(int fd, const std::string& realFolder, bool& told) {
    const std::string where = PathOfDescriptor(fd);
    told = !where.empty();
    return told && LiesInside(where, realFolder);
}

// The file lies outside: names the first link on the way from the folder
// whose target lies outside it.
InsideOpen LeftBy(const std::string& hostFolder, const std::string& relative, const std::string& realFolder) {
    InsideOpen out;
    out.error = EXDEV;
    out.left = true;
    std::string path = hostFolder;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        path += (path.ends_with('/') ? "" : "/") + part;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
        const std::string real = RealPath(path);
        if (!real.empty() && LiesInside(real, realFolder)) continue;
        out.link = relative.substr(0, end);
        out.target = LinkText(path);
        break;
    }
    return out;
}

// The part of `hostPath` below `hostFolder`; false when it does not begin
// with the folder.
bool Below(const std::string& hostFolder, const std::string& hostPath, std::string& relative) {
    std::string folder = hostFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") {
        if (!hostPath.starts_with('/')) return false;
        relative = hostPath.substr(1);
        return true;
    }
    if (!hostPath.starts_with(folder) || (hostPath.size() > folder.size() && hostPath[folder.size()] != '/'))
        return false;
    relative = hostPath.substr(std::min(hostPath.size(), folder.size() + 1));
    return true;
}

}  // namespace

InsideOpen OpenInsideByRealPath(const std::string& hostFolder, const std::string& hostPath, int flags,
                                const std::function<void()>& betweenCheckAndOpen) {
    const std::string realFolder = RealPath(hostFolder);
    if (realFolder.empty()) return Failed(errno);
    // A name that is not there (or a link to nothing) is missing, wherever
    // it would have led.
    const std::string realFile = RealPath(hostPath);
    if (realFile.empty()) return Failed(errno);
    if (!LiesInside(realFile, realFolder)) {
        std::string relative;
        if (!Below(hostFolder, hostPath, relative)) return LeftUnnamed();
        return LeftBy(hostFolder, relative, realFolder);
    }
    if (betweenCheckAndOpen) betweenCheckAndOpen();
    // The real path holds no link, so none is followed at its end; a folder
    // on the way may have become one since the check, which the descriptor
    // tells below.
    InsideOpen out;
    out.fd = UniqueFd(::open(realFile.c_str(), flags | O_CLOEXEC | O_NOFOLLOW));
    if (!out.fd.IsOpen()) {
        // A link now at the file's own place: it was swapped since the check.
        if (errno == ELOOP) return LeftUnnamed();
        out.error = errno;
        return out;
    }
    bool told = false;
    if (OpenedInside(out.fd.Get(), realFolder, told)) return out;
    return told ? LeftUnnamed() : Failed(errno);
}

std::string PathOfDescriptor(int fd) {
    std::vector<char> buffer(4096);
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0) return std::string();
    if (static_cast<std::size_t>(n) >= buffer.size() || buffer[0] != '/') {
        errno = static_cast<std::size_t>(n) >= buffer.size() ? ENAMETOOLONG : ENOENT;
        return std::string();
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

InsideOpen OpenInsideAt(int folderFd, const std::string& relative, int flags) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    InsideOpen out;
    // A lookup beneath a folder that passes a ".." (a link "../a.html", say)
    // is refused with EAGAIN when anything on the host was renamed or
    // mounted meanwhile, to be tried again; on a busy host it may be refused
    // a few times running, and the real paths tell after that.
    for (int attempt = 0; !relative.empty() && attempt < kBeneathAttempts; ++attempt) {
        out.fd = UniqueFd(static_cast<int>(::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how)));
        if (out.fd.IsOpen()) return out;
        if (errno == EAGAIN || errno == EINTR) continue;
        switch (errno) {
            // Outside, or a way through outside (an absolute link, a ".."
            // above the folder) that may come back in: the real paths tell.
            case EXDEV:
            // No openat2 in this kernel, or a sandbox that refuses it.
            case ENOSYS:
            case EPERM:
            case EINVAL:
            case E2BIG: break;
            default: return Failed(errno);
        }
        break;
    }
    const std::string folder = PathOfDescriptor(folderFd);
    if (folder.empty()) return Failed(errno);
    return OpenInsideByRealPath(folder, relative.empty() ? folder : folder + "/" + relative, flags);
}

InsideOpen OpenInside(const std::string& hostFolder, const std::string& hostPath, int flags) {
    std::string relative;
    if (!Below(hostFolder, hostPath, relative) || relative.empty())
        return OpenInsideByRealPath(hostFolder, hostPath, flags);
    const UniqueFd folder(::open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return Failed(errno);
    return OpenInsideAt(folder.Get(), relative, flags);
}

}  // namespace platform

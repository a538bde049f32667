#include "platform/instance_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/text.h"
#include "platform/unique_fd.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr char kRaiseRequest[] = "raise\n";

// Held locks whose listener is not started yet; the mutex also guards every
// lock's listener thread object.
std::mutex listenerMutex;
std::vector<InstanceLock*> waitingListeners;
std::atomic<bool> anyWaiting{false};

// The lock and socket files of a name: a hash keeps any name (a whole path,
// say) within the limits of file names and socket addresses.
std::string FileStem(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[40];
    std::snprintf(text, sizeof text, "morvel-%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool UsableDirectory(const char* dir) {
    struct stat info;
    return dir && *dir && ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode) && ::access(dir, W_OK | X_OK) == 0;
}

// The per-user runtime folder when there is one, else the temporary folder.
std::string RuntimeDirectory() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); UsableDirectory(dir)) return dir;
    if (const char* dir = std::getenv("TMPDIR"); UsableDirectory(dir)) return dir;
    return "/tmp";
}

std::string PathOf(std::string_view name, const char* suffix) {
    return RuntimeDirectory() + "/" + FileStem(name) + suffix;
}

// The address of the socket file at `path`, for one bind or connect. An
// address holds at most 107 bytes of path, and a runtime folder deep in the
// tree (a TMPDIR under a build folder, say) leaves no room for the file's
// name: such a folder is reached through a descriptor of it, held for the
// call, as /proc/self/fd/N/NAME, which is short whatever the folder.
class SocketAddress {
public:
    explicit SocketAddress(const std::string& path) {
        address_.sun_family = AF_UNIX;
        if (Fits(path)) return;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return;
        folder_.Reset(::open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder_.IsOpen()) Fits("/proc/self/fd/" + std::to_string(folder_.Get()) + path.substr(slash));
    }

    bool IsUsable() const { return usable_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof address_; }

private:
    bool Fits(const std::string& path) {
        if (path.size() >= sizeof address_.sun_path) return false;
        std::memcpy(address_.sun_path, path.data(), path.size());
        usable_ = true;
        return true;
    }

    sockaddr_un address_{};
    UniqueFd folder_;
    bool usable_ = false;
};

void Report(const std::string& what) {
    ReportError(Utf8ToSjis("single-instance lock: " + what + ": " + std::strerror(errno)));
}

}  // namespace

std::string ExecutablePath() {
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return Utf8ToSjis(std::string_view(buffer, static_cast<std::size_t>(length)));
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(std::string_view name, bool wait) {
    Release();
    const std::string lockPath = PathOf(name, ".lock");
    UniqueFd fd;
    for (;;) {
        fd.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (!fd.IsOpen()) {
            Report("cannot create " + lockPath);
            return Result::Failed;
        }
        int locked;
        do {
            locked = ::flock(fd.Get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (!held) Report("cannot lock " + lockPath);
            return held ? Result::HeldElsewhere : Result::Failed;
        }
        // A holder removes the file before it lets go: the lock counts only
        // on the file that is still at the path, else open it anew.
        struct stat lockedFile, atPath;
        if (::fstat(fd.Get(), &lockedFile) == 0 && ::stat(lockPath.c_str(), &atPath) == 0 &&
            lockedFile.st_dev == atPath.st_dev && lockedFile.st_ino == atPath.st_ino)
            break;
        fd.Close();
    }
    lockPath_ = lockPath;
    lockFd_ = fd.Release();

    // The lock is ours, so a socket file left by a process that died is stale.
    socketPath_ = PathOf(name, ".sock");
    ::unlink(socketPath_.c_str());
    const SocketAddress address(socketPath_);
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    if (!address.IsUsable() || listenFd_ < 0 || wakeFd_ < 0 || ::bind(listenFd_, address.Get(), address.Size()) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        // The lock still guards; only the raise requests are lost.
        Report("cannot listen on " + socketPath_);
        if (listenFd_ >= 0) ::close(listenFd_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
        listenFd_ = wakeFd_ = -1;
        return Result::Acquired;
    }
    std::lock_guard<std::mutex> lock(listenerMutex);
    waitingListeners.push_back(this);
    anyWaiting = true;
    return Result::Acquired;
}

void StartRaiseListeners() {
    if (!anyWaiting.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(listenerMutex);
    for (InstanceLock* held : waitingListeners) held->listener_ = std::thread([held] { held->Listen(); });
    waitingListeners.clear();
    anyWaiting = false;
}

void InstanceLock::Release() {
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        waitingListeners.erase(std::remove(waitingListeners.begin(), waitingListeners.end(), this),
                               waitingListeners.end());
        anyWaiting = !waitingListeners.empty();
        if (listener_.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
            listener_.join();
        }
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(socketPath_.c_str());
        listenFd_ = -1;
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
    if (lockFd_ >= 0) {
        // Removed while still locked: a process that opened the old file
        // finds it gone once it gets the lock, and opens the new one.
        ::unlink(lockPath_.c_str());
        ::flock(lockFd_, LOCK_UN);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

void InstanceLock::Listen() {
    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (!(fds[1].revents & POLLIN)) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // A peer that sends nothing is dropped after a second; it cannot hold us.
        char request[sizeof kRaiseRequest] = {};
        std::size_t got = 0;
        while (got < sizeof kRaiseRequest - 1) {
            pollfd in = {client, POLLIN, 0};
            if (::poll(&in, 1, 1000) <= 0) break;
            const ssize_t n = ::read(client, request + got, sizeof kRaiseRequest - 1 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(client);
        if (got == sizeof kRaiseRequest - 1 && std::memcmp(request, kRaiseRequest, got) == 0) RequestWindowRaise();
    }
}

bool AskHolderToRaise(std::string_view name) {
    const SocketAddress address(PathOf(name, ".sock"));
    if (!address.IsUsable()) return false;
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen()) return false;
    if (::connect(fd.Get(), address.Get(), address.Size()) != 0) return false;
    const ssize_t n = ::send(fd.Get(), kRaiseRequest, sizeof kRaiseRequest - 1, MSG_NOSIGNAL);
    return n == static_cast<ssize_t>(sizeof kRaiseRequest - 1);
}

}  // namespace platform

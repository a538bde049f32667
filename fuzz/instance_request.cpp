// The single-instance lock's raise request on any bytes: a peer connects to
// the holder's socket, sends the bytes (in two pieces, cut where the first
// byte says) and goes. The holder raises its window exactly when the bytes
// begin with the request, and is ready for the next peer at once: a proper
// request sent after them is counted too.
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/window.h"

namespace {

constexpr char kName[] = "morvel-fuzz-instance";

std::string& FolderPath() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    if (!FolderPath().empty()) std::filesystem::remove_all(FolderPath(), ignored);
}

// Holds the lock with the runtime folder moved to a folder of the run's own,
// where its socket is the only one; answers the socket's path.
const std::string& SocketPath() {
    static platform::InstanceLock lock;
    static const std::string path = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "morvel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("fuzz/instance_request: no temporary folder");
            std::abort();
        }
        FolderPath() = pattern;
        std::atexit(RemoveFolder);
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        if (lock.Acquire(kName) != platform::InstanceLock::Result::Acquired) std::abort();
        platform::RaiseRequestCount();  // starts the listener
        for (const auto& entry : std::filesystem::directory_iterator(pattern))
            if (entry.path().extension() == ".sock") return entry.path().string();
        std::abort();
    }();
    return path;
}

void Send(const std::string& path, const std::uint8_t* data, std::size_t size, std::size_t cut) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    // The holder may close as soon as it has read a request's worth.
    if (cut > 0) ::send(fd, data, cut, MSG_NOSIGNAL);
    if (size > cut) ::send(fd, data + cut, size - cut, MSG_NOSIGNAL);
    ::close(fd);
}

bool WaitForRaises(std::uint32_t target) {
    for (int i = 0; i < 2000 && platform::RaiseRequestCount() < target; ++i) platform::SleepMs(1);
    return platform::RaiseRequestCount() >= target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    const std::string& path = SocketPath();
    const std::uint8_t* request = data + 1;
    const std::size_t length = size - 1;
    const std::uint32_t before = platform::RaiseRequestCount();
    Send(path, request, length, data[0] % (length + 1));
    const bool raises = length >= 6 && std::memcmp(request, "raise\n", 6) == 0;
    if (!platform::AskHolderToRaise(kName)) std::abort();
    const std::uint32_t expected = before + 1 + (raises ? 1 : 0);
    if (!WaitForRaises(expected) || platform::RaiseRequestCount() != expected) std::abort();
    return 0;
}

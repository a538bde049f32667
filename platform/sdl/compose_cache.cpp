#include "platform/sdl/compose_cache.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::sdl {
namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Whether the X library will look for a cache in a folder of the game's:
// not when the environment names one, nor when the user keeps one at home.
bool GameFolderWanted() {
    if (const char* named = std::getenv("XCOMPOSECACHE"); named && *named) return false;
    const char* home = std::getenv("HOME");
    return !(home && *home && IsFolder(std::string(home) + "/.compose-cache"));
}

}  // namespace

void UseEmptyComposeTable() {
    if (const char* named = std::getenv("XCOMPOSEFILE"); named && *named) return;
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
}

std::string ComposeCacheFolder() {
    // The X library keeps no cache for these.
    if (::getuid() != ::geteuid() || ::getgid() != ::getegid() || ::geteuid() == 0) return {};
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        base = cache;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    else
        return {};
    return base + "/morvel/compose";
}

void UseComposeCache() {
    if (!GameFolderWanted()) return;
    const std::string folder = ComposeCacheFolder();
    if (!folder.empty() && IsFolder(folder)) ::setenv("XCOMPOSECACHE", folder.c_str(), 1);
}

void PrepareComposeCache() {
    if (!GameFolderWanted()) return;
    const std::string folder = ComposeCacheFolder();
    if (folder.empty() || IsFolder(folder)) return;
    // Made inside the user's cache folder or home, never those themselves.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* anchor = cache && cache[0] == '/' ? cache : std::getenv("HOME");
    if (!anchor || !IsFolder(anchor)) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
}

}  // namespace platform::sdl

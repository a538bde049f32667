#include "platform/host_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/open_inside.h"
#include "platform/text.h"
#include "platform/unique_dir.h"

namespace platform {
namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct SplitPath {
    bool absolute = false;
    std::vector<std::string> components;  // Shift-JIS
};

// Splits a system path at its separators, never at the second byte of a
// double-byte character, and resolves "." and "..".
SplitPath Split(std::string_view path) {
    SplitPath out;
    std::size_t i = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        out.absolute = true;
        i = 2;
    }
    if (i < path.size() && IsSeparator(path[i])) out.absolute = true;
    std::string current;
    auto finish = [&] {
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            if (!out.components.empty() && out.components.back() != "..")
                out.components.pop_back();
            else if (!out.absolute)
                out.components.push_back(current);
        } else {
            out.components.push_back(current);
        }
        current.clear();
    };
    for (; i < path.size(); ++i) {
        const char c = path[i];
        if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
            current += c;
            current += path[++i];
        } else if (IsSeparator(c)) {
            finish();
        } else {
            current += c;
        }
    }
    finish();
    return out;
}

// A path for the *at calls: relative to `dir`, where "" is the folder itself.
const char* AtPath(const std::string& path) { return path.empty() ? "." : path.c_str(); }

bool Exists(int dir, const std::string& path) {
    struct stat st;
    return ::fstatat(dir, AtPath(path), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entries of a folder by their names lower-cased (ASCII), each the
// smallest of the names that lower-case alike, so the choice does not depend
// on the order the host lists them in.
using CaseTable = std::unordered_map<std::string, std::string>;

CaseTable ReadCaseTable(int at, const std::string& folder) {
    CaseTable table;
    const int fd = ::openat(at, AtPath(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    const UniqueDir dir(fd < 0 ? nullptr : ::fdopendir(fd));
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return table;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        auto [at, added] = table.try_emplace(AsciiLower(candidate), candidate);
        if (!added && candidate < at->second) at->second = candidate;
    }
    return table;
}

// A folder's case table, kept while the folder stays as it was: every name
// of content in an archive is looked for, by case, in the loose folder above
// it, on each read. A folder whose entries changed within the last seconds
// (its modification time) is read each time: the host's clock for folder
// times is coarse, and a second change in the same tick would keep it. The
// read road's other memories, and why their rules differ: frame/file.h.
struct KeptCaseTable {
    int at = AT_FDCWD;
    std::string folder;
    std::uint64_t device = 0, inode = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    std::shared_ptr<const CaseTable> table;
};
constexpr std::size_t kMostKeptCaseTables = 32;
constexpr std::int64_t kSettledNs = 2'000'000'000;

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::shared_ptr<const CaseTable> CaseTableOf(int at, const std::string& folder) {
    static std::mutex mutex;
    static std::vector<KeptCaseTable> kept;  // the latest last
    struct stat st;
    if (::fstatat(at, AtPath(folder), &st, 0) != 0 || !S_ISDIR(st.st_mode)) return std::make_shared<const CaseTable>();
    KeptCaseTable now{at,
                      folder,
                      std::uint64_t(st.st_dev),
                      std::uint64_t(st.st_ino),
                      Nanoseconds(st.st_mtim),
                      Nanoseconds(st.st_ctim),
                      nullptr};
    const auto same = [&](const KeptCaseTable& k) { return k.at == at && k.folder == folder; };
    {
        const std::lock_guard lock(mutex);
        for (const KeptCaseTable& k : kept)
            if (same(k) && k.device == now.device && k.inode == now.inode && k.modifiedNs == now.modifiedNs &&
                k.changedNs == now.changedNs)
                return k.table;
    }
    now.table = std::make_shared<const CaseTable>(ReadCaseTable(at, folder));
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    if (Nanoseconds(clock) - now.modifiedNs < kSettledNs) return now.table;
    const std::lock_guard lock(mutex);
    std::erase_if(kept, same);
    if (kept.size() >= kMostKeptCaseTables) kept.erase(kept.begin());
    kept.push_back(now);
    return now.table;
}

// The name of an entry of `folder` equal to `name` but for ASCII case (the
// smallest such); empty when there is none.
std::string FindIgnoringCase(int at, const std::string& folder, const std::string& name) {
    const std::shared_ptr<const CaseTable> table = CaseTableOf(at, folder);
    const auto found = table->find(AsciiLower(name));
    return found == table->end() ? std::string() : found->second;
}

// Joins a folder and a name as a host path.
std::string Joined(const std::string& host, const std::string& name) {
    return host + (!host.empty() && host.back() != '/' ? "/" : "") + name;
}

// Appends the components to a host path, taking an entry that differs only
// in case where the exact name is missing. Most names exist as written (or
// their folder does): the deepest prefix that exists as written is found
// from the end, one look each, and only the components below it are matched
// one by one; every folder above an existing path exists as written, so the
// result is the one a walk from the top gives, for fewer looks at the disk.
// `host` is taken from `at` (a held folder, or the current directory).
std::string AppendComponents(int at, std::string host, const std::vector<std::string>& components) {
    std::vector<std::string> names;
    names.reserve(components.size());
    for (const std::string& component : components) names.push_back(SjisToUtf8(component));
    // prefixes[k]: the host path of the first k components.
    std::vector<std::string> prefixes{host};
    prefixes.reserve(names.size() + 1);
    for (const std::string& name : names) prefixes.push_back(Joined(prefixes.back(), name));
    // A ".." is never matched: the prefix through it counts as existing
    // only where a deeper one does.
    std::size_t exact = names.size();
    while (exact > 0 && (components[exact - 1] == ".." || !Exists(at, prefixes[exact]))) --exact;
    host = prefixes[exact];
    bool matching = true;  // every component so far exists on the disk
    for (std::size_t k = exact; k < names.size(); ++k) {
        std::string name = names[k];
        const std::string folder = host;
        // The first component below the deepest prefix is known missing.
        if (matching && components[k] != ".." && (k == exact || !Exists(at, Joined(folder, name)))) {
            const std::string other = FindIgnoringCase(at, folder, name);
            if (other.empty())
                matching = false;
            else
                name = other;
        }
        host = Joined(folder, name);
    }
    if (host.empty()) host = ".";
    return host;
}

std::string CurrentHostDirectory() {
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return std::string();
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// "C:" and the host path with "\" for "/", converted whole.
std::string PlainSpelling(std::string host) {
    std::replace(host.begin(), host.end(), '/', '\\');
    return "C:" + Utf8ToSjis(host);
}

// The first character of a host name that has no Shift-JIS form ("U+00E9",
// or "the byte 0xE9" where the name is no UTF-8 there); empty when none.
std::string UnspellableCharacter(std::string_view utf8) {
    char text[32];
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        bool whole = length > 0 && i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            std::snprintf(text, sizeof text, "the byte 0x%02X", c);
            return text;
        }
        const std::string_view character = utf8.substr(i, length);
        if (!HasSjisForm(character)) {
            std::uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k)
                code = code << 6 | (static_cast<unsigned char>(character[k]) & 0x3F);
            std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
            return text;
        }
        i += length;
    }
    return std::string();
}

// A folder that keeps its host spelling; `system` has no separator at its end.
// A held folder also keeps its descriptor (`held`, -1 when it is not held):
// the names below it are then looked up from that.
struct KeptFolder {
    std::string system;
    std::string host;
    int held = -1;
};

struct KeptFolders {
    std::mutex mutex;
    std::vector<KeptFolder> folders;
    std::atomic<bool> any{false};  // read without the lock on every path
};

KeptFolders& Kept() {
    static KeptFolders kept;
    return kept;
}

// Whether `path` is `folder` or lies below it.
bool IsInFolder(std::string_view path, std::string_view folder, bool system) {
    if (!path.starts_with(folder)) return false;
    if (path.size() == folder.size()) return true;
    return system ? IsSeparator(path[folder.size()]) : path[folder.size()] == '/';
}

// The kept folder that holds the path, by its system spelling (`system`) or
// by its host spelling; the deepest one when several do. False when none.
bool FindKeptFolder(std::string_view path, bool system, KeptFolder& found) {
    KeptFolders& kept = Kept();
    if (!kept.any.load(std::memory_order_acquire)) return false;
    const std::lock_guard lock(kept.mutex);
    bool any = false;
    for (const KeptFolder& folder : kept.folders) {
        const std::string& spelling = system ? folder.system : folder.host;
        if (!IsInFolder(path, spelling, system)) continue;
        if (any && spelling.size() <= (system ? found.system : found.host).size()) continue;
        found = folder;
        any = true;
    }
    return any;
}

}  // namespace

std::string KeepHostSpelling(std::string_view hostFolder) {
    std::string host(hostFolder);
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    if (HasSjisForm(host)) return PlainSpelling(host);
    KeptFolders& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    for (const KeptFolder& folder : kept.folders)
        if (folder.host == host) return folder.system;
    // Another kept folder whose characters were lost may read the same:
    // this one then gets a spelling of its own.
    const std::string plain = PlainSpelling(host);
    std::string system = plain;
    for (int n = 2; std::any_of(kept.folders.begin(), kept.folders.end(),
                                [&](const KeptFolder& folder) { return folder.system == system; });
         ++n)
        system = plain + "~" + std::to_string(n);
    kept.folders.push_back({system, host});
    kept.any.store(true, std::memory_order_release);
    return system;
}

HostPlace PlaceOf(std::string_view systemPath) {
    KeptFolder kept;
    if (FindKeptFolder(systemPath, true, kept)) {
        std::string_view rest = systemPath.substr(kept.system.size());
        while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
        const std::vector<std::string> components = Split(rest).components;
        if (kept.held >= 0) return {kept.held, AppendComponents(kept.held, "", components)};
        return {-1, AppendComponents(AT_FDCWD, kept.host, components)};
    }
    const SplitPath split = Split(systemPath);
    return {-1, AppendComponents(AT_FDCWD, split.absolute ? "/" : "", split.components)};
}

int AtFolder(const HostPlace& place) { return place.folder >= 0 ? place.folder : AT_FDCWD; }

std::string HostPathOf(const HostPlace& place) {
    if (place.folder < 0) return place.path;
    std::string where = PathOfDescriptor(place.folder);
    if (where.empty()) {
        // The host cannot tell where the folder is now: the spelling it had.
        KeptFolders& kept = Kept();
        const std::lock_guard lock(kept.mutex);
        for (const KeptFolder& folder : kept.folders)
            if (folder.held == place.folder) where = folder.host;
    }
    return place.path == "." ? where : Joined(where, place.path);
}

std::string HostPath(std::string_view systemPath) { return HostPathOf(PlaceOf(systemPath)); }

bool HoldFolder(std::string_view systemFolder) {
    std::string system(systemFolder);
    while (EndsWithSeparator(system)) system.pop_back();
    const std::string host = HostPath(system);
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    KeptFolders& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    for (KeptFolder& folder : kept.folders) {
        if (folder.system != system) continue;
        if (folder.held >= 0) ::close(folder.held);
        folder.held = fd;
        return true;
    }
    kept.folders.push_back({system, host, fd});
    kept.any.store(true, std::memory_order_release);
    return true;
}

void LetGoOfFolder(std::string_view systemFolder) {
    std::string system(systemFolder);
    while (EndsWithSeparator(system)) system.pop_back();
    KeptFolders& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    for (KeptFolder& folder : kept.folders) {
        if (folder.system != system || folder.held < 0) continue;
        ::close(folder.held);
        folder.held = -1;
    }
}

std::string SystemPathFromHost(std::string_view hostPath) {
    std::string host(hostPath);
    if (host.empty() || host[0] != '/') {
        const std::string cwd = CurrentHostDirectory();
        if (cwd.empty()) return std::string();
        KeepHostSpelling(cwd);
        host = host.empty() ? cwd : cwd + (cwd.back() == '/' ? "" : "/") + host;
    }
    KeptFolder kept;
    const bool below = FindKeptFolder(host, false, kept);
    const std::string rest = below ? host.substr(kept.host.size()) : host;
    if (const std::string character = UnspellableCharacter(rest); !character.empty())
        ReportErrorOnce("unspellable:" + host, PlainSpelling(host) + ": " + character +
                                                   " has no Shift-JIS form, so the game cannot name this file");
    if (!below) return PlainSpelling(host);
    std::string tail = rest;
    std::replace(tail.begin(), tail.end(), '/', '\\');
    return kept.system + Utf8ToSjis(tail);
}

std::string CurrentDirectory() {
    const std::string cwd = CurrentHostDirectory();
    if (cwd.empty()) return cwd;
    std::string dir = KeepHostSpelling(cwd);
    if (!EndsWithSeparator(dir)) dir += '\\';
    return dir;
}

bool EndsWithSeparator(std::string_view systemPath) {
    bool separator = false;
    for (std::size_t i = 0; i < systemPath.size(); ++i) {
        separator = IsSeparator(systemPath[i]);
        if (IsLeadByte(static_cast<unsigned char>(systemPath[i]))) ++i;
    }
    return separator;
}

}  // namespace platform

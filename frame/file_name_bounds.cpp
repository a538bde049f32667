#include "frame/file_name_bounds.h"

#include <atomic>

#include "frame/file.h"
#include "frame/load_report.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The parts of a path between its separators, never cut at the second byte
// of a double-byte character; empty parts included.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
        } else if (IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(path.substr(start < path.size() ? start : path.size()));
    return parts;
}

// A name the system the content was made for opens as a device, whatever
// the folder and the extension: "NUL", "com1.txt", "CON .bmp".
bool IsDeviceName(std::string_view component) {
    std::string stem;
    for (char c : component) {
        if (c == '.') break;
        stem += Upper(c);
    }
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '0' && stem[3] <= '9';
}

bool HasColon(std::string_view part) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(part[i])))
            ++i;
        else if (part[i] == ':')
            return true;
    }
    return false;
}

std::string Quoted(std::string_view part) { return "\"" + std::string(part) + "\""; }

// The part of a path below one of the folders: empty when it stays below it.
std::string WhyRestLeaves(std::string_view rest) {
    int depth = 0;
    for (std::string_view part : Components(rest)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (--depth < 0) return "its \"..\" climbs out of the game folder";
            continue;
        }
        if (HasColon(part)) return "it holds a drive or stream name (" + Quoted(part) + ")";
        if (IsDeviceName(part)) return "it names a device (" + Quoted(part) + ")";
        ++depth;
    }
    return std::string();
}

bool HasDriveMark(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Whether `full` begins with `folder` (which ends in "\"): a drive letter in
// either case, the rest as spelled.
bool BeginsWithFolder(std::string_view full, std::string_view folder) {
    if (full.size() < folder.size()) return false;
    const std::size_t from = HasDriveMark(folder) && HasDriveMark(full) && Upper(full[0]) == Upper(folder[0]) ? 1 : 0;
    return full.substr(from, folder.size() - from) == folder.substr(from);
}

// The folders, each ending in "\", and for each whether the full path lies
// below it: the first that holds it, or an empty string; `why` gets the
// reason of the first folder it begins with but leaves.
std::string FolderHoldingPath(std::string_view fullPath, const std::vector<std::string>& folders, std::string* why) {
    const std::string full = WithBackslashes(fullPath);
    for (const std::string& given : folders) {
        if (given.empty()) continue;
        std::string folder = WithBackslashes(given);
        if (!platform::EndsWithSeparator(folder)) folder += '\\';
        if (!BeginsWithFolder(full, folder)) continue;
        const std::string rest = WhyRestLeaves(std::string_view(full).substr(folder.size()));
        if (rest.empty()) return folder;
        if (why && why->empty()) *why = rest;
    }
    return std::string();
}

}  // namespace

std::string WithBackslashes(std::string_view path) {
    std::string out(path);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(out[i])))
            ++i;
        else if (out[i] == '/')
            out[i] = '\\';
    }
    return out;
}

std::string WhyNameLeavesFolders(std::string_view name, std::string_view fullPath,
                                 const std::vector<std::string>& folders) {
    std::string why;
    if (!FolderHoldingPath(fullPath, folders, &why).empty()) return std::string();
    if (!why.empty()) return why;
    // Below none of the folders: say what kind of name went elsewhere.
    if (HasColon(HasDriveMark(name) ? name.substr(2) : name)) return "it holds a drive, stream or device name";
    if (HasDriveMark(name))
        return "it begins with the drive name " + Quoted(name.substr(0, 2)) + ", outside the game folder";
    if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))
        return "an absolute path outside the game folder";
    return "its \"..\" climbs out of the game folder";
}

namespace {

std::atomic<bool>& Bound() {
    static std::atomic<bool> bound{false};
    return bound;
}

}  // namespace

void BindReadsToGameFolder(bool on) { Bound().store(on); }

namespace {

// The base folder and the search folders, full paths.
std::vector<std::string> ReadFolders() {
    std::vector<std::string> folders{CFile::GetCurrentDir()};
    if (CFile::SearchPaths.get())
        for (const std::string& folder : *CFile::SearchPaths.get()) folders.push_back(CFile::GetFullPath(folder));
    return folders;
}

}  // namespace

std::string WhyNameIsRefused(const std::string& name) {
    // Memory names ("!...") are blocks the program registered, not files.
    if (!Bound().load() || name.empty() || name[0] == '!') return std::string();
    return WhyNameLeavesFolders(name, CFile::GetFullPath(name), ReadFolders());
}

std::string FolderHolding(const std::string& fullPath) { return FolderHoldingPath(fullPath, ReadFolders(), nullptr); }

std::string BoundFolderOf(const std::string& fullPath) {
    return Bound().load() ? FolderHolding(fullPath) : std::string();
}

std::string WhyLinkLeaves(const platform::InputFile& file) {
    std::string why = "it leads out of the game folder through the symbolic link";
    if (!file.LeavingLink().empty()) why += " " + Quoted(file.LeavingLink());
    if (!file.LinkTarget().empty()) why += " (to " + Quoted(file.LinkTarget()) + ")";
    return why;
}

void ReportRefusedRead(const std::string& name, const std::string& why) {
    const std::string asker = LoadAsker::Current();
    platform::ReportErrorOnce("refused name:" + name, Quoted(name) + " is not read: " + why +
                                                          "; the game reads only files inside its folder" +
                                                          (asker.empty() ? std::string() : "; named by " + asker));
}

void ReportRefusedWrite(const std::string& name) {
    platform::ReportErrorOnce("refused write:" + name,
                              Quoted(name) +
                                  " is not written: it leads out of the game folder through a symbolic "
                                  "link; the game writes only inside its folder");
}

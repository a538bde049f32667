#include "game/shell/game_folder.h"

#include <vector>

#include "frame/file.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

bool SameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && !b[i];
}

}  // namespace

bool CheckGameFolder(std::string* error) {
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(".", entries);
    for (const platform::DirectoryEntry& entry : entries) {
        if (entry.isDirectory && SameLetters(entry.name, "interface")) return true;
        if (!entry.isDirectory && SameLetters(entry.name, "interface.dat")) return true;
    }
    if (error) {
        const std::string here = platform::HostPath(platform::CurrentDirectory());
        *error = "no game data in " + platform::Utf8ToSjis(here.empty() ? std::string(".") : here) +
                 ": looked for the folder interface/ or the archive interface.dat; start the game in its "
                 "game folder";
    }
    return false;
}

GameFolderUse ClaimGameFolder(std::string* error) {
    static platform::FolderClaim claim;
    static std::string claimedFolder;
    const std::string folder = CFile::GetCurrentDir();
    if (claim.IsHeld() && folder == claimedFolder) return GameFolderUse::Ours;
    claimedFolder = folder;
    const platform::FolderClaim::Result result = claim.Claim(folder);
    if (result == platform::FolderClaim::Result::Claimed) return GameFolderUse::Ours;
    if (error) {
        std::string host = platform::HostPath(folder);
        if (host.size() > 1 && host.back() == '/') host.pop_back();
        const std::string name = platform::Utf8ToSjis(host);
        switch (result) {
            case platform::FolderClaim::Result::InUse:
                *error = "another copy of the game is running in " + name +
                         "; one copy plays in a game folder at a time (this one ends and writes nothing)";
                break;
            case platform::FolderClaim::Result::HeldByOther:
                *error = "the game folder " + name +
                         " is locked by another program, not by a copy of the game; the game plays on without "
                         "its lock, and unfinished saves left by an earlier run stay in save/";
                break;
            default:
                *error = "the game folder " + name + " cannot be locked (" + claim.Error() +
                         "); unfinished saves left by an earlier run stay in save/";
        }
    }
    return result == platform::FolderClaim::Result::InUse ? GameFolderUse::InUse : GameFolderUse::Unknown;
}

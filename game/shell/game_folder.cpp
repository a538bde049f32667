/*
 * Checks that the current folder holds the interface data, claims the game folder for this
 * process, and holds it open. Each function reports failure through its result and fills the
 * message only when the caller passes a string. The claim lives in statics of its function, so it
 * outlasts the call, and a later call can recognise it.
 */
#include "game/shell/game_folder.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "frame/file.h"
#include "game/shell/save_folder.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

// Only a is folded, and only A to Z, so b has to be given in lower case.
bool SameLetters(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    // Both names must end together: "interface2" still has a character left and does not match
    // "interface".
    return i == a.size() && !b[i];
}

}  // namespace

bool CheckGameFolder(std::string* error) {
    std::vector<platform::DirectoryEntry> entries;
    platform::ListDirectory(".", entries);
    for (const platform::DirectoryEntry& entry : entries) {
        // The kind must fit the name: a plain file called interface, or a folder called
        // interface.dat, does not count.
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

GameFolderUse ClaimGameFolder(std::string* error, bool create) {
    static platform::FolderClaim claim;
    static std::shared_ptr<CSaveFolder> claimed;
    std::string why;
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(create, &why);
    // The short way out needs a held lock and the same folder object as last time. Otherwise the
    // old claim is given up before a new one is tried.
    if (folder && claim.IsHeld() && folder == claimed) return GameFolderUse::Ours;
    claim.Release();
    // Remembered even if the claim below fails; the IsHeld test above keeps such a folder from
    // passing as ours.
    claimed = folder;
    const platform::FolderClaim::Result result =
        folder ? claim.Claim(folder->Folder()) : platform::FolderClaim::Result::Unavailable;
    if (result == platform::FolderClaim::Result::Claimed) return GameFolderUse::Ours;
    if (error) {
        std::string host = platform::HostPath(CFile::GetCurrentDir());
        // A trailing slash is dropped for the message, but a lone "/" stays, as it names the root.
        if (host.size() > 1 && host.back() == '/') host.pop_back();
        const std::string name = platform::Utf8ToSjis(host);
        const std::string lock = std::string(CSaveFolder::kName) + "/" + platform::FolderClaim::kLockFileName;
        const std::string left = "; unfinished saves left by an earlier run stay in save/";
        switch (result) {
            case platform::FolderClaim::Result::InUse: {
                std::string holds = " (it holds " + lock + ")";
                // Names the holder as closely as it can: by process number if one is known, else
                // by the claim's error text, else by the lock file alone.
                if (claim.HolderProcess() > 0)
                    holds = " (process " + std::to_string(claim.HolderProcess()) + " holds " + lock + ")";
                else if (!claim.Error().empty())
                    holds =
                        " (in " + std::string(CSaveFolder::kName) + "/, " + platform::Utf8ToSjis(claim.Error()) + ")";
                *error = "another copy of the game is running in " + name + holds +
                         "; one copy plays in a game folder at a time (this one ends and writes nothing)";
                break;
            }
            case platform::FolderClaim::Result::HeldByOther:
                *error = "the save folder of " + name + " is locked by another program, not by a copy of the game (" +
                         platform::Utf8ToSjis(claim.Error()) + "); the game plays on without its lock" + left;
                break;
            default:
                *error = folder ? "the save folder " + folder->Where() + " cannot be locked (" +
                                      platform::Utf8ToSjis(claim.Error()) + ")" + left
                                : "the game folder " + name + " has no save folder to lock" +
                                      (why.empty() ? std::string() : " (" + why + ")") + left;
        }
    }
    // A lock held by another program and no lock at all both become Unknown; only a second copy of
    // the game gives InUse.
    return result == platform::FolderClaim::Result::InUse ? GameFolderUse::InUse : GameFolderUse::Unknown;
}

bool HoldGameFolder(std::string* error) {
    const std::string folder = CFile::GetCurrentDir();
    // The caller gets no handle to close, and nothing here ends the hold.
    if (platform::HoldFolder(folder)) return true;
    if (error)
        *error = "the game folder " + folder + " cannot be held open (" +
                 platform::Utf8ToSjis(std::generic_category().message(errno)) +
                 "); moved or renamed while the game runs, its files are no longer found";
    return false;
}

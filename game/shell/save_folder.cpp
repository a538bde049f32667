/*
 * Keeps one shared handle to the save folder and does the file work of the saves relative to it.
 * Get finds, opens or reopens that handle under a mutex; ReadSaveFile and WriteSaveFile call it
 * first and then work on the folder it returns, outside the mutex. Results come back as codes,
 * with a reason text beside them where one is asked for, while links that matter to the player are
 * reported once from here.
 */
#include "game/shell/save_folder.h"

#include <mutex>

#include "frame/file.h"
#include "platform/diagnostics.h"
#include "platform/text.h"

namespace {

// The game folder the save folder is in, held open as well, so that a save
// folder made after a rename is made in the folder the game runs in.
struct SaveFolders {
    std::mutex mutex;
    std::string base;  // the base folder (system spelling) of those below
    platform::HeldFolder game;
    // Shared with callers: a reset here drops only this reference, so a folder in use elsewhere
    // stays open.
    std::shared_ptr<CSaveFolder> save;
};

// Built on the first call, which the language makes safe when several threads arrive together.
SaveFolders& Folders() {
    static SaveFolders folders;
    return folders;
}

}  // namespace

std::shared_ptr<CSaveFolder> CSaveFolder::Get(bool create, std::string* why) {
    if (why) why->clear();
    SaveFolders& folders = Folders();
    const std::lock_guard lock(folders.mutex);
    const std::string base = CFile::GetCurrentDir();
    // A folder removed while the game runs (the player starting afresh) is
    // made anew, as at the first start.
    if (folders.save && folders.save->folder_.IsGone()) folders.save.reset();
    // The save folder was opened inside the old game folder, so it is let go together with it and
    // looked up again below.
    if (base != folders.base || folders.game.IsGone()) {
        folders.base = base;
        folders.save.reset();
        if (!folders.game.Open(base)) {
            if (why) *why = "the game folder cannot be opened (" + platform::Utf8ToSjis(folders.game.Error()) + ")";
            return nullptr;
        }
    }
    if (folders.save) return folders.save;
    auto save = std::make_shared<CSaveFolder>();
    // Opened relative to the held game folder, not by path, so a rename between the two steps
    // cannot lead elsewhere.
    if (!save->folder_.OpenIn(folders.game, kName, create)) {
        // Without `create`, a folder that is not there is no fault.
        if (why && (create || !save->folder_.WasMissing())) {
            const std::string error = platform::Utf8ToSjis(save->folder_.Error());
            *why =
                save->folder_.ReachedThroughLink()
                    ? std::string(kName) + "/ is a symbolic link to \"" +
                          platform::Utf8ToSjis(platform::LinkTextIn(folders.game, kName)) +
                          "\", which cannot be opened (" + error + ")"
                    : std::string(kName) + "/ cannot be " + (create ? "made or opened" : "opened") + " (" + error + ")";
        }
        // Nothing is stored on failure, so the next call tries again.
        return nullptr;
    }
    // Reached only when the folder was newly opened; the key holds the place, so a link to another
    // place is reported anew.
    if (save->folder_.ReachedThroughLink())
        platform::ReportErrorOnce("saves in:" + save->Where(), "the saves are in " + save->Where() + " (" + kName +
                                                                   "/ in the game folder is a symbolic link to it)");
    folders.save = save;
    return save;
}

std::string CSaveFolder::Where() const { return platform::Utf8ToSjis(folder_.Where()); }

void CSaveFolder::SayLeftFolder(const std::string& name) const {
    // The target is part of the key: a link changed to lead elsewhere is reported again.
    const std::string target = platform::LinkTextIn(folder_, name);
    platform::ReportErrorOnce("save link out:" + Where() + "/" + name + "->" + target,
                              std::string(kName) + "/" + name +
                                  " is a symbolic link that leads out of the save folder" +
                                  (target.empty() ? std::string() : " (to \"" + platform::Utf8ToSjis(target) + "\")") +
                                  ": the game neither reads it nor writes through it");
}

CSaveFolder::Read CSaveFolder::ReadFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::uint64_t limit,
                                        std::string* why, OverLimit over) const {
    // Cleared first, so bytes is empty after every result but kRead.
    bytes.clear();
    if (why) why->clear();
    platform::InputFile file;
    if (!file.Open(folder_, name)) {
        if (file.LeftFolder()) {
            SayLeftFolder(name);
            return Read::kLeftFolder;
        }
        // An open that failed without an error text means that nothing stands under the name.
        if (file.OpenError().empty()) return Read::kMissing;
        if (why) *why = file.OpenError();
        return Read::kUnreadable;
    }
    std::uint64_t size = 0;
    if (!file.Size(size)) {
        if (why) *why = "its size cannot be told";
        return Read::kUnreadable;
    }
    // With a limit of 100, a file of 250 bytes gives kTooLarge under kRefuse and its first 100
    // bytes under kCut.
    if (size > limit) {
        if (over == OverLimit::kRefuse) return Read::kTooLarge;
        size = limit;
    }
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read but still has to close without error; a failed close discards
    // the bytes too.
    if ((size != 0 && !file.Read(bytes.data(), bytes.size())) || !file.Close()) {
        bytes.clear();
        if (why) *why = "a read failed";
        return Read::kUnreadable;
    }
    return Read::kRead;
}

platform::WriteResult CSaveFolder::WriteFile(const std::string& name, const void* data, std::size_t size) const {
    // Null data writes an empty file whatever size says, and ReplaceFile still gets a valid
    // pointer.
    static const std::uint8_t nothing = 0;
    const platform::WriteResult result = platform::ReplaceFile(folder_, name, data ? data : &nothing, data ? size : 0);
    if (result == platform::WriteResult::LeftFolder) SayLeftFolder(name);
    return result;
}

bool CSaveFolder::HasFile(const std::string& name) const { return platform::FileExists(folder_, name); }

bool CSaveFolder::Rename(const std::string& from, const std::string& to) const {
    return platform::RenameFile(folder_, from, to);
}

int CSaveFolder::RemoveStale() const { return platform::RemoveStaleReplacements(folder_); }

CSaveFolder::Read ReadSaveFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::uint64_t limit,
                               std::string* why, CSaveFolder::OverLimit over) {
    std::string reason;
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(false, &reason);
    if (!folder) {
        bytes.clear();
        if (why) *why = reason;
        // Get leaves the reason empty only when no folder stands there, which for a reader is the
        // same as a missing file.
        return reason.empty() ? CSaveFolder::Read::kMissing : CSaveFolder::Read::kUnreadable;
    }
    return folder->ReadFile(name, bytes, limit, why, over);
}

// The local pointer keeps the folder open through the write, even if another thread's Get replaces
// it. A write that fails afterwards is told by the result alone, with why left empty.
platform::WriteResult WriteSaveFile(const std::string& name, const void* data, std::size_t size, std::string* why) {
    const std::shared_ptr<CSaveFolder> folder = CSaveFolder::Get(true, why);
    if (!folder) return platform::WriteResult::NotCreated;
    return folder->WriteFile(name, data, size);
}

#pragma once
// The player's save folder: "save" in the game folder (CFile's base folder),
// which keeps the system data and the save slots. One rule holds for reading
// and for writing there:
// - save/ itself may be the player's link to a folder elsewhere (another
//   disk, a synced folder): the saves are read and written there alike, and
//   where they are is said once;
// - inside it, a file whose symbolic link leads out of it is neither read nor
//   written through: that is said once, in the same words for both, and
//   nothing is written there.
// The folder is held open from its first use, so that when the game folder
// is renamed or moved while the game runs, the saves go on landing in it and
// never in a new save/ at the old name. A save folder removed while the game
// runs is made anew at the next write, as on the first start.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

class CSaveFolder {
public:
    // The folder's name in the game folder.
    static constexpr const char* kName = "save";

    // The save folder of the base folder as it is now, held open; with
    // `create`, made when it is missing. Null when there is none (without
    // `create`) or it cannot be opened or made; `why` then gets the reason
    // (empty when nothing at all stands under its name: not even a link to
    // a folder that is not there now, a disk not mounted, say). A caller may keep it, and use it on
    // any thread, after the base folder changed.
    static std::shared_ptr<CSaveFolder> Get(bool create, std::string* why = nullptr);

    enum class Read { kRead, kMissing, kLeftFolder, kTooLarge, kUnreadable };
    // How a file over the limit is read: not at all, or its first bytes.
    enum class OverLimit { kRefuse, kCut };
    // The whole file `name` of the folder (a file name), when it has at most
    // `limit` bytes (with kCut, the first `limit` bytes of a longer one).
    // kMissing: nothing stands under the name. kLeftFolder: a link that leads
    // out of the folder (said once). kTooLarge: over the limit. kUnreadable:
    // something stands there that cannot be read (`why` says what; said once
    // when it is no file).
    Read ReadFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::uint64_t limit,
                  std::string* why = nullptr, OverLimit over = OverLimit::kRefuse) const;

    // Replaces the file `name` of the folder as one step (a new file renamed
    // over it; the old one stays whole when anything fails). LeftFolder: a
    // link that leads out of the folder, said once; nothing is written.
    platform::WriteResult WriteFile(const std::string& name, const void* data, std::size_t size) const;

    // Whether a file lies under the name inside the folder.
    bool HasFile(const std::string& name) const;
    // Renames an entry of the folder as it is (a link stays a link).
    bool Rename(const std::string& from, const std::string& to) const;
    // Deletes what writes interrupted by the end of a process left behind.
    int RemoveStale() const;

    const platform::HeldFolder& Folder() const { return folder_; }
    // Where the folder is now, as the host spells it (Shift-JIS).
    std::string Where() const;

private:
    // Says once, for the name, that its link leads out of the folder.
    void SayLeftFolder(const std::string& name) const;

    platform::HeldFolder folder_;
};

// The save folder's file `name` (ReadFile of the folder there is now, or
// kMissing when there is none).
CSaveFolder::Read ReadSaveFile(const std::string& name, std::vector<std::uint8_t>& bytes, std::uint64_t limit,
                               std::string* why = nullptr,
                               CSaveFolder::OverLimit over = CSaveFolder::OverLimit::kRefuse);
// Writes the save folder's file `name`, making the folder when it is
// missing; NotCreated, with the reason in `why`, when no folder can be had.
platform::WriteResult WriteSaveFile(const std::string& name, const void* data, std::size_t size,
                                    std::string* why = nullptr);

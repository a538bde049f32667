#pragma once
// The host's files, reached by the system's own path names.
//
// Every path here is a system path (Shift-JIS, "\" or "/" between folders),
// turned into the host's path as platform/host_path.h says.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/host_path.h"
#include "platform/unique_fd.h"

namespace platform {

class HeldFolder;

// A file opened for reading (existing regular files only).
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // With `insideFolder` (a system path), the file opens only where it lies
    // inside that folder once every symbolic link on its way is followed
    // (platform/open_inside.h); one that lies outside stays closed, and
    // LeftFolder says so.
    bool Open(std::string_view systemPath, std::string_view insideFolder = {});
    // The file `name` (a host path below the folder) of a held folder, where
    // it lies inside that folder as above.
    bool Open(const HeldFolder& folder, const std::string& name);
    bool IsOpen() const { return fd_.IsOpen(); }
    // Why the last Open failed although something stands under the name
    // (the host's error text, or what the name is instead of a file); empty
    // when it opened or when nothing is there.
    const std::string& OpenError() const { return openError_; }
    // Whether the last Open refused a file outside its folder; then the
    // symbolic link that led out (the system spelling of its path below the
    // folder, with "/" between folders; empty when none can be named) and
    // what that link holds, as written.
    bool LeftFolder() const { return leftFolder_; }
    const std::string& LeavingLink() const { return leavingLink_; }
    const std::string& LinkTarget() const { return linkTarget_; }
    bool Size(std::uint64_t& size) const;
    // What tells this state of the open file from another (platform/file_stamp.h).
    FileStamp Stamp() const;
    // Reads exactly n bytes; false on an error or when the file ends first.
    bool Read(void* buffer, std::size_t n);
    bool Seek(std::uint64_t offset);
    // False when the host reports a failure on close.
    bool Close();

private:
    // Keeps what an open inside a folder gave, when it is a regular file;
    // `hostPath` names it in messages.
    bool Take(struct InsideOpen& inside, const std::function<std::string()>& hostPath);

    UniqueFd fd_;
    std::string openError_;
    bool leftFolder_ = false;
    std::string leavingLink_;
    std::string linkTarget_;
};

// LeftFolder: the file would lie outside the folder the write keeps to.
enum class WriteResult { Done, NotCreated, WriteFailed, CloseFailed, LeftFolder };

// Replaces the file's contents as one step: the data goes to a new file beside
// it, is flushed to the disk and then renamed over the old one, and the folder
// is flushed after the rename. Whatever goes wrong, the old file stays whole.
// A symbolic link is written through: its target is replaced and the link
// stays. Only regular files are replaced: a name that holds anything else (a
// pipe, a device, a socket, a folder), a link to nothing or a loop of links
// gives NotCreated, said once for the name.
//
// With `insideFolder` (a system path), the write judges as a read inside that
// folder does (InputFile::Open): the file replaced must lie inside the folder
// once every link on its way is followed, or nothing is written (LeftFolder,
// not said: the caller names the folder). The new file is made and renamed in
// the folder that was judged, held open meanwhile, so a folder on the way
// swapped for a link in between leads no write elsewhere.
WriteResult ReplaceFile(std::string_view systemPath, const void* data, std::size_t size,
                        std::string_view insideFolder = {});

// Makes a write that would take a file past the host's file-size limit fail
// with an error, as a full disk does, instead of ending the process by a
// signal: the writers above then leave the old file whole and report. Called
// once, at the start of the process.
void LetWritesFailPastFileSizeLimit();

// Deletes the new files that a replacement (ReplaceFile, a write stream) left
// in the folder when the process ended between making and renaming them.
// Only for a folder in which no replacement is under way (one under a
// FolderClaim that every writer there takes). The number deleted.
int RemoveStaleReplacements(std::string_view folderSystemPath);

// A folder held open by its descriptor. The files named in it are reached
// through the folder that was opened, wherever it has been renamed or moved
// to since (a player who renames the game folder while the game runs keeps
// finding the saves in it, and no new folder appears at the old name). Reads
// and writes in it judge alike: a file is read or written only where it lies
// inside the folder once every symbolic link on its way is followed
// (platform/open_inside.h). The folder itself may be reached through a link
// when it is opened. Names in it are host names, "/" between folders.
class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Opens the folder at the system path. False, with Error(), when it
    // cannot be opened (also when something else than a folder is there).
    bool Open(std::string_view systemPath);
    // Opens the folder `name` of `parent` (a link there is followed); with
    // `create`, makes it first where nothing stands under the name (a link
    // to nothing is not made a folder).
    bool OpenIn(const HeldFolder& parent, const std::string& name, bool create);
    bool IsOpen() const { return fd_.IsOpen(); }
    int Descriptor() const { return fd_.Get(); }
    const std::string& Error() const { return error_; }
    // Whether OpenIn found a symbolic link under the name (and followed it).
    bool ReachedThroughLink() const { return throughLink_; }
    // Whether the last open failed because nothing at all stands under the
    // name (not even a link).
    bool WasMissing() const { return missing_; }
    // Where the folder is now (its host path, every link followed); empty
    // when the host cannot tell.
    std::string Where() const;
    // Whether the folder held was removed since it was opened (what is
    // written there then goes nowhere).
    bool IsGone() const;

private:
    bool Keep(int fd);

    UniqueFd fd_;
    std::string error_;
    bool throughLink_ = false;
    bool missing_ = false;
};

// Replaces the file `name` of a held folder as ReplaceFile does, judged
// inside that folder.
WriteResult ReplaceFile(const HeldFolder& folder, const std::string& name, const void* data, std::size_t size);
// Whether a regular file lies under the name inside the folder (judged as a
// read); it is looked at, never opened for reading.
bool FileExists(const HeldFolder& folder, const std::string& name);
// Renames an entry of the folder as it is (a link stays a link); false with
// errno set when it cannot.
bool RenameFile(const HeldFolder& folder, const std::string& from, const std::string& to);
// RemoveStaleReplacements for a held folder.
int RemoveStaleReplacements(const HeldFolder& folder);
// What the symbolic link `name` of the folder holds, as written; empty when
// the name holds no link.
std::string LinkTextIn(const HeldFolder& folder, const std::string& name);

// A claim on a folder for as long as the object lives: while it is held, a
// claim on the same folder by any other FolderClaim, of this process or
// another (in any namespace of the host, under any user that may open the
// folder), gives InUse. The claim is the host's advisory lock on the lock
// file kLockFileName in the folder, made when missing (the player's, mode
// 0600) and never removed; the holder writes its mark into it (a line that
// names the game and its process), which tells a claim from a lock that
// another program took on the file. The lock file is written only where it
// is a claim's own: a regular file of one name, that this process may open
// for writing, empty or holding a mark. Anything else under that name (a
// folder; a link, to a file elsewhere or to nothing; a file that is
// read-only or another user's; a hard link, whose other name may lie
// anywhere; a file with something else in it) is left as it is and the
// folder's own lock is the claim: every claim that finds the same there
// takes that lock, so the rule holds all the same; a lock there carries no
// mark, so any holder of it counts as a claim. A claim on the lock file
// takes the folder's own lock as well where it is free, so that a copy to
// which the file is no lock file of its own (another user's, say) still
// finds the folder held. The locks go with the process however that ends,
// so a crashed holder leaves no claim behind.
class FolderClaim {
public:
    // InUse: another claim holds it (HolderProcess names its process when
    // its mark is written; Error() says what stands instead of the lock file
    // when the folder's own lock is held). HeldByOther: the lock file is
    // locked by a program that left no mark of a claim in it; nothing is
    // claimed.
    enum class Result { Claimed, InUse, HeldByOther, Unavailable };

    static constexpr const char* kLockFileName = ".morvel-lock";

    FolderClaim() = default;
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    ~FolderClaim();

    // Claims the folder (letting go of one claimed before). Unavailable when
    // neither the lock file nor the folder itself can be locked; Error() says
    // why, and after HeldByOther what the lock file holds.
    Result Claim(const HeldFolder& folder);
    // The same for the folder at a system path.
    Result Claim(std::string_view folderSystemPath);
    void Release();
    bool IsHeld() const { return fd_.IsOpen(); }
    const std::string& Error() const { return error_; }
    // After InUse: the process number the holder wrote in its mark; 0 when it
    // has not written it yet.
    long HolderProcess() const { return holder_; }

private:
    // The claim by the folder's own lock, where what `instead` says stands
    // instead of the lock file.
    Result ClaimFolderItself(const HeldFolder& folder, const std::string& instead);

    UniqueFd fd_;
    // The folder's own lock beside the lock file's, where it was free.
    UniqueFd folderFd_;
    std::string error_;
    long holder_ = 0;
};

// A C stream on a host file. Streams opened for writing from scratch ("w...")
// write a file beside the target, which CloseStream renames over it when every
// write and the close succeeded; they refuse the names ReplaceFile refuses,
// and with `insideFolder` judge as ReplaceFile does. Streams for reading or
// appending open only an existing regular file (a pipe or a device swapped
// in under the name is not waited on).
struct Stream {
    std::FILE* file = nullptr;
    // The folder the new file is written in, held open until it is renamed
    // over the target there (both names in that folder); closed when the
    // stream writes the target itself.
    UniqueFd folder;
    std::string pendingName;
    std::string targetName;
    bool failed = false;  // a write failed; the target is left alone
};
bool OpenStream(std::string_view systemPath, const char* mode, Stream& stream, std::string_view insideFolder = {});
// 0, or EOF when the close, a write or the rename failed.
int CloseStream(Stream& stream);

// Whether a regular file stands under the name (links followed); it is
// looked at, never opened.
bool FileExists(std::string_view systemPath);
// What stands under a host path instead of a regular file, as a phrase ("a
// named pipe, not a file", "a folder, not a file"); "no such file" when
// nothing does, and empty for a regular file. Links are followed; it is
// looked at, never opened.
std::string WhatIsThereInstead(const std::string& hostPath);
bool RemoveFile(std::string_view systemPath);
bool RenameFile(std::string_view fromSystemPath, std::string_view toSystemPath);
// Creates the folder and any missing parents.
bool MakeDirectory(std::string_view systemPath);

struct DirectoryEntry {
    std::string name;      // Shift-JIS
    std::string hostName;  // UTF-8, as the host spells it
    bool isDirectory = false;
};
// The entries of a folder ("." and ".." left out), sorted by name.
bool ListDirectory(std::string_view systemPath, std::vector<DirectoryEntry>& entries);

// Where no entry of a file's folder is spelled as the path spells the
// file's name, but several equal it but for ASCII case, HostPath takes one of
// them by byte order: that one first, then the others, sorted, each as its
// name (system spelling). Empty where the name stands as written (the exact
// spelling wins and the folder is not read) or fewer than two match.
std::vector<std::string> CaseTwins(std::string_view systemPath);

// Creates a new empty file in the host's temporary folder whose name starts
// with `prefix`, and gives its system path.
bool MakeTemporaryFile(std::string_view prefix, std::string& systemPath);

}  // namespace platform

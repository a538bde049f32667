#pragma once
// The host's files, reached by the system's own path names.
//
// Every path here is a system path (Shift-JIS, "\" or "/" between folders),
// turned into the host's path as platform/host_path.h says.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_path.h"
#include "platform/unique_fd.h"

namespace platform {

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
    // Reads exactly n bytes; false on an error or when the file ends first.
    bool Read(void* buffer, std::size_t n);
    bool Seek(std::uint64_t offset);
    // False when the host reports a failure on close.
    bool Close();

private:
    UniqueFd fd_;
    std::string openError_;
    bool leftFolder_ = false;
    std::string leavingLink_;
    std::string linkTarget_;
};

enum class WriteResult { Done, NotCreated, WriteFailed, CloseFailed };

// Replaces the file's contents as one step: the data goes to a new file beside
// it, is flushed to the disk and then renamed over the old one, and the folder
// is flushed after the rename. Whatever goes wrong, the old file stays whole.
// A symbolic link is written through: its target is replaced and the link
// stays. Only regular files are replaced: a name that holds anything else (a
// pipe, a device, a socket, a folder), a link to nothing or a loop of links
// gives NotCreated, said once for the name.
WriteResult ReplaceFile(std::string_view systemPath, const void* data, std::size_t size);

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

// A claim on a folder for as long as the object lives: while it is held, a
// claim on the same folder by any other FolderClaim, of this process or
// another, gives InUse. It writes nothing: it is the host's advisory lock on
// the folder itself, with a mark of the holder's (a name of the host's
// socket space made of the folder's identity) that tells a claim from a lock
// another program took on the folder. Both go with the process however that
// ends, so a crashed holder leaves no claim behind.
class FolderClaim {
public:
    // HeldByOther: another program (no FolderClaim) locks the folder; the
    // mark is held, so that other claims still see this one, but not the
    // lock.
    enum class Result { Claimed, InUse, HeldByOther, Unavailable };

    FolderClaim() = default;
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    ~FolderClaim();

    // Claims the folder (letting go of one claimed before). Unavailable when
    // the folder cannot be opened or its host cannot lock it; Error() says why.
    Result Claim(std::string_view folderSystemPath);
    void Release();
    bool IsHeld() const { return fd_.IsOpen(); }
    const std::string& Error() const { return error_; }

private:
    UniqueFd fd_;
    UniqueFd mark_;
    std::string error_;
};

// A C stream on a host file. Streams opened for writing from scratch ("w...")
// write a file beside the target, which CloseStream renames over it when every
// write and the close succeeded; they refuse the names ReplaceFile refuses.
struct Stream {
    std::FILE* file = nullptr;
    std::string pendingHostPath;  // the file written, when it is not the target
    std::string targetHostPath;
    bool failed = false;  // a write failed; the target is left alone
};
bool OpenStream(std::string_view systemPath, const char* mode, Stream& stream);
// 0, or EOF when the close, a write or the rename failed.
int CloseStream(Stream& stream);

// Whether a regular file stands under the name (links followed); it is
// looked at, never opened.
bool FileExists(std::string_view systemPath);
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

// Creates a new empty file in the host's temporary folder whose name starts
// with `prefix`, and gives its system path.
bool MakeTemporaryFile(std::string_view prefix, std::string& systemPath);

}  // namespace platform

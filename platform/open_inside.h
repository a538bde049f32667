#pragma once
// Opening a file only where it really lies inside a folder. A name is judged
// by how it is spelled, but a symbolic link among its folders (or the file
// itself a link) may lead anywhere: a game folder unpacked from an archive
// can bring such links along. Here every link on the way is followed and the
// file must lie below the folder's real path.
//
// Where the kernel resolves a path beneath a folder itself (openat2 with
// RESOLVE_BENEATH), that does the work without a gap between the check and
// the open; a lookup through a ".." that the kernel asks to be tried again
// (a rename anywhere on the host met it) is tried again a few times, then
// takes the road below. Elsewhere, and for a link that the kernel refuses although it
// comes back into the folder (an absolute link to a file inside it), the
// real paths of the folder and of the file are compared; the file is then
// opened by its real path, never following a link at its end, and the
// descriptor that opened is judged by where the kernel says the file it
// opened lies (its own path of the descriptor), never by looking the names
// up again. A file or a folder swapped for a link between the check and the
// open is therefore never read: the open counts as leading out. Both roads
// give the same answer.

#include <functional>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

struct InsideOpen {
    UniqueFd fd;        // open when the file lies inside the folder
    int error = 0;      // the host's error number when it is not open
    bool left = false;  // the file lies outside the folder (error is EXDEV)
    // When it left: the first symbolic link on the way whose target lies
    // outside (a host path relative to the folder, "" when none can be
    // named) and what that link holds, as written.
    std::string link;
    std::string target;
};

// Opens `hostPath` with `flags` (O_RDONLY and the like) when it lies inside
// `hostFolder`, both host paths.
InsideOpen OpenInside(const std::string& hostFolder, const std::string& hostPath, int flags);

// The same for a folder held open (`folderFd`, a descriptor of the folder)
// and a path below it: the folder is the one held, wherever it has been
// renamed or moved to since it was opened.
InsideOpen OpenInsideAt(int folderFd, const std::string& relative, int flags);

// The same without the kernel's own check: the real paths are compared.
// OpenInside takes this road where the kernel has no openat2; tests take it
// directly to hold both roads to the same answers. `betweenCheckAndOpen`,
// when given, runs after the real paths were compared and before the file
// is opened: tests change the files there.
InsideOpen OpenInsideByRealPath(const std::string& hostFolder, const std::string& hostPath, int flags,
                                const std::function<void()>& betweenCheckAndOpen = {});

// Where the file or folder an open descriptor stands for is now (a host
// path, every link followed), wherever it was renamed or moved to since it
// was opened; empty with errno set when the host cannot tell.
std::string PathOfDescriptor(int fd);

}  // namespace platform

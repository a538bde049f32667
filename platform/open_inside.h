#pragma once
// Opening a file only where it really lies inside a folder. A name is judged
// by how it is spelled, but a symbolic link among its folders (or the file
// itself a link) may lead anywhere: a game folder unpacked from an archive
// can bring such links along. Here every link on the way is followed and the
// file must lie below the folder's real path.
//
// Where the kernel resolves a path beneath a folder itself (openat2 with
// RESOLVE_BENEATH), that does the work without a gap between the check and
// the open; elsewhere, and for a link that the kernel refuses although it
// comes back into the folder (an absolute link to a file inside it), the
// real paths of the folder and of the file are compared. Both roads give the
// same answer.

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

// The same without the kernel's own check: the real paths are compared.
// OpenInside takes this road where the kernel has no openat2; tests take it
// directly to hold both roads to the same answers.
InsideOpen OpenInsideByRealPath(const std::string& hostFolder, const std::string& hostPath, int flags);

}  // namespace platform

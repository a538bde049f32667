#pragma once
// An owning handle for a host directory stream: closed when the handle goes,
// on every road out of the function that opened it.

#include <dirent.h>

#include <memory>

namespace platform {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

}  // namespace platform

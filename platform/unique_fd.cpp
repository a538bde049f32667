/*
 * Gives up the descriptor before closing it, so the destructor cannot close it twice.
 */
#include "platform/unique_fd.h"

#include <unistd.h>

namespace platform {

bool UniqueFd::Close() {
    if (fd_ < 0) return true;
    return ::close(Release()) == 0;
}

}  // namespace platform

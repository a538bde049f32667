#include "platform/heap_policy.h"

#include <malloc.h>

namespace platform {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Fixed values also end the library's own threshold changes, which only
    // start after the first large block has been mapped and unmapped.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace platform

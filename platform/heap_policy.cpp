#include "platform/heap_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

std::size_t PageSize() {
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    return page;
}

}  // namespace

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Fixed values also end the library's own threshold changes, which only
    // start after the first large block has been mapped and unmapped.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_ARENA_MAX, 1);
#endif
}

void PrefaultForWriting(void* data, std::size_t bytes) {
#if defined(__linux__)
    // Linux 5.14 and later; an older kernel refuses the advice, and the
    // pages fault in one by one as before.
    constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
    const std::uintptr_t page = PageSize();
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, kPopulateWrite);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace platform

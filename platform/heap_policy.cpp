#include "platform/heap_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

void KeepHeadroomMappedIn(std::size_t bytes, std::size_t pieceBytes, std::size_t pages) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    struct Walk {
        std::size_t newCalls = 0;  // calls in a row that met new pages only
        bool stopped = false;
        // Once the headroom is found whole, the next looks come after ever
        // longer pauses (up to kLongestPause calls), and every call again
        // once a look finds pages missing: the headroom is only used up when
        // a scene needs more than the process held, a few times a game.
        std::size_t pause = 0;
        std::size_t pauseLeft = 0;
    };
    constexpr std::size_t kLongestPause = 64;
    // The walk asks the heap for nothing but the pieces: a small block made
    // between them would split a free stretch a piece would have fitted.
    constexpr std::size_t kMostPieces = 16;
    constexpr std::size_t kPagesPerLook = 256;
    thread_local Walk walk;
    const std::size_t page = PageSize();
    if (pieceBytes == 0 || pieceBytes > bytes) pieceBytes = bytes;
    pieceBytes = std::max(pieceBytes, (bytes + kMostPieces - 1) / kMostPieces);
    if (walk.stopped || pieceBytes < 2 * page || pages == 0) return;
    if (walk.pauseLeft > 0) {
        --walk.pauseLeft;
        return;
    }
    // The headroom is asked for in pieces the size of the blocks it is kept
    // for, all held at once: the heap serves each from the free memory it
    // holds where one fits (pages it has had in place since they were last
    // used) and only the rest from memory it never held.
    void* pieces[kMostPieces];
    std::size_t sizes[kMostPieces];
    std::size_t made = 0;
    for (std::size_t asked = 0; asked < bytes && made < kMostPieces; asked += pieceBytes) {
        sizes[made] = std::min(pieceBytes, bytes - asked);
        pieces[made] = std::malloc(sizes[made]);
        if (!pieces[made]) break;
        ++made;
    }
    unsigned char present[kPagesPerLook];
    std::size_t written = 0, count = 0;
    for (std::size_t i = 0; i < made; ++i) {
        const auto at = reinterpret_cast<std::uintptr_t>(pieces[i]);
        // The whole pages of the piece, lowest first: the heap hands out the
        // start of a free stretch first, so that is where the pages go in.
        const std::uintptr_t first = (at + page - 1) & ~(page - 1);
        if (at + sizes[i] < first + page) continue;
        const std::size_t whole = (at + sizes[i] - first) / page;
        count += whole;
        // Through a volatile pointer: the compiler may not drop writes to a
        // block that is only freed afterwards.
        auto* const pagesAt = reinterpret_cast<volatile unsigned char*>(first);
        for (std::size_t from = 0; from < whole && written < pages; from += kPagesPerLook) {
            const std::size_t look = std::min(kPagesPerLook, whole - from);
            if (::mincore(const_cast<unsigned char*>(pagesAt + from * page), look * page, present) != 0) break;
            for (std::size_t p = 0; p < look && written < pages; ++p) {
                if (present[p] & 1) continue;
                pagesAt[(from + p) * page] = 0;
                ++written;
            }
        }
    }
    while (made > 0) std::free(pieces[--made]);
    walk.pause = written > 0 ? 0 : std::min(kLongestPause, 2 * walk.pause + 1);
    walk.pauseLeft = walk.pause;
    // A heap that gives its free top back (or makes a heap of its own for
    // each piece and drops it) shows nothing but new pages on every call;
    // four whole rounds of such calls in a row, and the walk stops for good.
    walk.newCalls = written == pages ? walk.newCalls + 1 : 0;
    if (walk.newCalls > 4 * ((count + pages - 1) / pages)) walk.stopped = true;
#else
    (void)bytes;
    (void)pieceBytes;
    (void)pages;
#endif
}

}  // namespace platform

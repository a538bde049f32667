#pragma once
// How the process's heap hands memory back to the system. The game makes and
// frees pictures of a megabyte and more at every scene change, capture and
// fade. With the C library's defaults a block that large is mapped afresh
// from the system each time, or the heap's free top is handed back, so every
// page of the next picture faults in again on its first touch (a picture of
// 640 x 480 x 4 bytes is 300 faults; in a virtual machine each costs tens of
// microseconds). Kept instead, freed memory serves the next picture at once;
// the process's peak size stays what its largest moment needs.

#include <cstddef>

namespace platform {

// Call once at the start of the process, before any thread is made. Blocks
// up to 32 MB come from the heap, and the heap keeps up to 64 MB of free
// memory. Every thread uses the one heap: a heap per thread would keep each
// thread's freed blocks for its own next ones only (the drawing thread's
// large blocks, such as a copy of the screen, would meet new pages beside
// the sound threads' freed ones). Nothing happens where the C library offers
// no such settings (or a sanitizer provides the allocator).
void KeepFreedMemoryForReuse();

// Maps in every whole page of [data, data + bytes) for writing at once, where
// the host can: one call in place of one fault per page at the first writes
// (in a virtual machine about half the cost of those faults). Pages already
// in place stay as they are, and the contents never change. Only for a block
// about to be written whole: pages never written would cost memory for
// nothing.
void PrefaultForWriting(void* data, std::size_t bytes);

}  // namespace platform

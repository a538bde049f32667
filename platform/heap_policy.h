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
// memory. Every thread uses the one heap: pictures are decoded on worker
// threads and freed by the thread that drew them, and a heap per thread
// would keep each freed picture for its own thread's next ones only (the
// drawing thread's own large blocks, such as a copy of the screen, would
// meet new pages beside them). Nothing happens where the C library offers
// no such settings (or a sanitizer provides the allocator).
void KeepFreedMemoryForReuse();

// Maps in every whole page of [data, data + bytes) for writing at once, where
// the host can: one call in place of one fault per page at the first writes
// (in a virtual machine about half the cost of those faults). Pages already
// in place stay as they are, and the contents never change. Only for a block
// about to be written whole: pages never written would cost memory for
// nothing.
void PrefaultForWriting(void* data, std::size_t bytes);

// Keeps `bytes` that the calling thread's heap would hand out for large
// blocks of `pieceBytes` (the pictures the headroom is for) mapped in ahead
// of need, at most `pages` pages a call: for a thread that calls it once a
// frame, as the game's drawing thread does. Memory the process has used once
// costs nothing to use again, but a scene that needs more than the process
// ever held meets its pages new, and in a virtual machine the first write to
// each costs tens of microseconds even after the system has mapped it
// (entering the cinema met 1,100 of them in one frame). A call asks the heap
// for the headroom as blocks of `pieceBytes`, all held at once, writes one
// byte into each of their first `pages` pages that are not mapped in yet
// (mincore says which) and frees them again; the heap keeps the pages
// (KeepFreedMemoryForReuse), so the pictures of the next scene get them.
// Asked for in pieces, the headroom counts the free stretches the heap
// already holds wherever a picture fits (after a long play, the places of
// pictures gone), and only what they lack comes from memory the process
// never held: it holds at most `bytes` more than at its peak, and less once
// its free memory would serve the next scene anyway. Once a call finds the
// headroom whole, the next looks come after ever longer pauses (1, 3, 7, ...
// calls, at most 64), and every call again once a look finds pages missing.
// A heap that does not keep them (every call meeting new pages only, round
// after round) is left alone from then on; nothing happens under a
// sanitizer's allocator.
void KeepHeadroomMappedIn(std::size_t bytes, std::size_t pieceBytes, std::size_t pages);

}  // namespace platform

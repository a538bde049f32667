/*
 * Replaces the program's global new and delete with versions built on malloc and free that report
 * to the ledger open on the calling thread, if there is one. An allocation first asks the ledger
 * whether it must fail, then takes memory, then records the block; a release strikes the block off
 * before freeing it. The link between the two sides is a thread-local pointer set by the ledger's
 * constructor and cleared by its destructor. A block freed on another thread therefore stays
 * counted as live.
 */
#include "allocation_ledger.h"

#include <cstdlib>
#include <new>

namespace {

thread_local AllocationLedger* open = nullptr;

void* Allocate(std::size_t size) {
    AllocationLedger* ledger = open;
    // Refuse also does the counting, so it must be called exactly once per allocation.
    if (ledger && ledger->Refuse()) throw std::bad_alloc();
    // malloc(0) may return null, but new must not.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    if (ledger) ledger->Made(block);
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Free(void* block) noexcept {
    if (block == nullptr) return;
    if (open) open->Freed(block);
    std::free(block);
}

}  // namespace

AllocationLedger::AllocationLedger(int failAt) : failAt_(failAt) { open = this; }
AllocationLedger::~AllocationLedger() { open = nullptr; }

int AllocationLedger::Live() const {
    if (overflowed_) return -1;
    int live = 0;
    for (void* block : live_) live += block != nullptr;
    return live;
}

void AllocationLedger::Made(void* block) {
    // A fixed array, because a growing container would allocate and come back in here.
    for (void*& slot : live_) {
        if (slot == nullptr) {
            slot = block;
            return;
        }
    }
    overflowed_ = true;
}

void AllocationLedger::Freed(void* block) {
    // Blocks made before the ledger opened match no slot and are ignored.
    for (void*& slot : live_) {
        if (slot == block) {
            slot = nullptr;
            return;
        }
    }
}

// Every form but the aligned ones, which keep the library's own pair.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }

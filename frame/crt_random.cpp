#include "frame/crt_random.h"

#include <atomic>

namespace {

// Drawing and the game logic run on one thread; the atomic only keeps a
// stray caller on another thread from tearing the state, so relaxed order is
// enough (a sequentially consistent store costs a full fence per number, and
// the scatter transitions draw one for every block).
std::atomic<std::uint32_t> state{1};

}  // namespace

namespace crt {

void Srand(std::uint32_t seed) { state.store(seed, std::memory_order_relaxed); }

int Rand() {
    std::uint32_t next = state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    state.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7fff);
}

}  // namespace crt

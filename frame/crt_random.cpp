#include "frame/crt_random.h"

#include <atomic>

namespace {

// Drawing and the game logic run on one thread; the atomic only keeps a
// stray caller on another thread from tearing the state.
std::atomic<std::uint32_t> state{1};

}  // namespace

namespace crt {

void Srand(std::uint32_t seed) { state.store(seed); }

int Rand() {
    std::uint32_t next = state.load() * 214013u + 2531011u;
    state.store(next);
    return static_cast<int>((next >> 16) & 0x7fff);
}

}  // namespace crt

#pragma once
// The game's random numbers: the generator of the C runtime the game's data
// was made with (state * 214013 + 2531011, 15-bit results), one per process.
// Effects and tables rely on its exact sequence after a given seed, which the
// host C library's rand() does not give. Inline: the dissolves draw one for
// every block, tens of thousands a frame.

#include <atomic>
#include <cstdint>

namespace crt {

namespace detail {
// Drawing and the game logic run on one thread; the atomic only keeps a
// stray caller on another thread from tearing the state, so relaxed order is
// enough (a sequentially consistent store costs a full fence per number).
inline std::atomic<std::uint32_t> state{1};
}  // namespace detail

inline void Srand(std::uint32_t seed) { detail::state.store(seed, std::memory_order_relaxed); }

// 0..32767.
inline int Rand() {
    const std::uint32_t next = detail::state.load(std::memory_order_relaxed) * 214013u + 2531011u;
    detail::state.store(next, std::memory_order_relaxed);
    return static_cast<int>((next >> 16) & 0x7fff);
}

// The numbers a loop draws one after another, the same sequence as calling
// Rand() each time, but with the state held in a register for the loop's
// length and put back when the run ends: a loop drawing tens of thousands
// spends most of its time waiting on the shared state's store and reload.
// Nothing else may draw numbers while a run lasts.
class Run {
public:
    Run() : state_(detail::state.load(std::memory_order_relaxed)) {}
    ~Run() { detail::state.store(state_, std::memory_order_relaxed); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // 0..32767, as Rand().
    int operator()() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }

private:
    std::uint32_t state_;
};

}  // namespace crt

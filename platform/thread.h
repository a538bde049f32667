#pragma once
#include <cstdint>

namespace platform {

// The calling thread's id: unique among live threads, never 0xFFFFFFFF.
std::uint32_t CurrentThreadId();

}  // namespace platform

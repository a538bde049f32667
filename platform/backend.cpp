#include "platform/backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include "platform/environment.h"

namespace platform {
namespace {

std::atomic<int> chosen{-1};

Backend FromEnvironment() {
    if (EnvironmentValue("MORVEL_PLATFORM") == "headless") return Backend::Headless;
    return Backend::Sdl;
}

}  // namespace

Backend ActiveBackend() {
    int value = chosen.load(std::memory_order_acquire);
    if (value < 0) {
        int expected = -1;
        chosen.compare_exchange_strong(expected, static_cast<int>(FromEnvironment()));
        value = chosen.load(std::memory_order_acquire);
    }
    return static_cast<Backend>(value);
}

void SelectBackend(Backend backend) { chosen.store(static_cast<int>(backend), std::memory_order_release); }

}  // namespace platform

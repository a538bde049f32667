/*
 * Settles which backend the process uses and remembers it in one atomic. The first call of
 * ActiveBackend reads the environment, unless SelectBackend has stored a choice by then. A later
 * SelectBackend still replaces the value.
 */
#include "platform/backend.h"

#include <atomic>
#include "platform/environment.h"

namespace platform {
namespace {

// -1 stands for not chosen yet; the enumerators start at 0, so no real choice is negative.
std::atomic<int> chosen{-1};

Backend FromEnvironment() {
    Backend backend = Backend::Sdl;
    BackendFromEnvironment(&backend, nullptr);
    return backend;
}

}  // namespace

bool BackendFromEnvironment(Backend* backend, std::string* error) {
    const std::string name = EnvironmentValue("MORVEL_PLATFORM");
    if (name.empty() || name == "sdl") {
        *backend = Backend::Sdl;
        return true;
    }
    if (name == "headless") {
        *backend = Backend::Headless;
        return true;
    }
    if (error) *error = "MORVEL_PLATFORM: unknown backend \"" + name + "\" (use sdl or headless)";
    return false;
}

Backend ActiveBackend() {
    int value = chosen.load(std::memory_order_acquire);
    if (value < 0) {
        int expected = -1;
        // The swap succeeds only from -1, so a choice stored meanwhile by another thread stays,
        // and the reload below returns it.
        chosen.compare_exchange_strong(expected, static_cast<int>(FromEnvironment()));
        value = chosen.load(std::memory_order_acquire);
    }
    return static_cast<Backend>(value);
}

void SelectBackend(Backend backend) { chosen.store(static_cast<int>(backend), std::memory_order_release); }

}  // namespace platform

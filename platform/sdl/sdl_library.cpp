/*
 * Loads SDL at run time into one table of function pointers, which Sdl() hands out. OpenLibrary
 * fills it once under a mutex and publishes it through an atomic flag, so later callers take no
 * lock.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#ifndef MORVEL_SDL_LIBRARY
#error "the build names SDL's library file (MORVEL_SDL_LIBRARY)"
#endif

namespace platform::sdl {
namespace {

std::atomic<bool> open{false};
Library library;

bool Load(std::string& error) {
    // Bound lazily, as a link would: SDL resolves what it uses as it goes.
    void* handle = dlopen(MORVEL_SDL_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load SDL: ") + (why ? why : MORVEL_SDL_LIBRARY);
        return false;
    }
#define MORVEL_SDL_FIND(name) \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
    if (!library.name) { \
        error = std::string("the SDL library ") + MORVEL_SDL_LIBRARY + " has no function " #name; \
        dlclose(handle); \
        return false; \
    }
    MORVEL_SDL_FUNCTIONS(MORVEL_SDL_FIND)
#undef MORVEL_SDL_FIND
    return true;
}

}  // namespace

bool OpenLibrary(std::string* error) {
    // Pairs with the release store below: a thread that sees true also sees the filled table.
    if (open.load(std::memory_order_acquire)) return true;
    static std::mutex mutex;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    if (open.load(std::memory_order_relaxed)) return true;
    // A failure is kept: later calls give the same text and do not load again.
    if (failure.empty() && Load(failure)) {
        open.store(true, std::memory_order_release);
        return true;
    }
    if (error) *error = failure;
    return false;
}

bool LibraryOpen() { return open.load(std::memory_order_acquire); }

const Library& Sdl() { return library; }

}  // namespace platform::sdl

/*
 * Resolves the synthesiser's functions at run time into a table of typed pointers. Load wraps
 * LoadFrom with a process-wide memory of the outcome, so success and failure are both settled by
 * the first attempt. LoadFrom remembers nothing: each successful call allocates another table, and
 * Loaded does not notice it.
 */
#include "platform/fluidsynth_library.h"

#include <dlfcn.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/diagnostics.h"
#include "platform/text.h"

#ifndef MORVEL_FLUIDSYNTH_LIBRARY
#error "the build names the synthesiser's library file (MORVEL_FLUIDSYNTH_LIBRARY)"
#endif

namespace platform::fluid {
namespace {

// Atomic because Loaded reads it without taking the mutex inside Load.
std::atomic<bool> loaded{false};

}  // namespace

const char* LibraryFile() { return MORVEL_FLUIDSYNTH_LIBRARY; }

const Library* LoadFrom(const char* file, std::string& error) {
    // RTLD_NOW makes unresolved symbols fail here, where they can be reported, rather than at a
    // later call into the library.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load the MIDI synthesiser library: ") + (why ? why : file);
        return nullptr;
    }
    auto library = std::make_unique<Library>();
// The early return also frees the partly filled table, so callers only ever get one with every
// pointer set.
#define MORVEL_FLUID_FIND(name) \
    library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name)); \
    if (!library->name) { \
        error = std::string("the MIDI synthesiser library ") + file + " has no function " #name; \
        dlclose(handle); \
        return nullptr; \
    }
    MORVEL_FLUID_FUNCTIONS(MORVEL_FLUID_FIND)
#undef MORVEL_FLUID_FIND
    return library.release();
}

const Library* Load(std::string& error) {
    static std::mutex mutex;
    static const Library* library = nullptr;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    if (library) return library;
    // An empty text means not tried yet, so LoadFrom must set a message whenever it returns null;
    // later calls then repeat that message without another attempt.
    if (failure.empty()) {
        library = LoadFrom(LibraryFile(), failure);
        if (library) {
            loaded = true;
            return library;
        }
        ReportError(Utf8ToSjis(failure));
    }
    error = failure;
    return nullptr;
}

bool Loaded() { return loaded; }

}  // namespace platform::fluid

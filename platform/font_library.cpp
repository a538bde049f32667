/*
 * Resolves the two font libraries at run time into one table of function pointers that the whole
 * process shares. Open fills the table under a mutex and then publishes it through an atomic flag,
 * so later calls take no lock. Fonts returns the same table unchecked, and its pointers are null
 * until Load has found them. A failed attempt is remembered and not tried again.
 */
#include "platform/font_library.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

#include "platform/diagnostics.h"
#include "platform/text.h"

#if !defined(MORVEL_FREETYPE_LIBRARY) || !defined(MORVEL_FONTCONFIG_LIBRARY)
#error "the build names the font libraries' files (MORVEL_FREETYPE_LIBRARY, MORVEL_FONTCONFIG_LIBRARY)"
#endif

namespace platform::fonts {
namespace {

std::atomic<bool> opened{false};
Library library;

bool Load(std::string& error) {
    void* handles[2] = {};
    const char* files[2] = {MORVEL_FREETYPE_LIBRARY, MORVEL_FONTCONFIG_LIBRARY};
    for (int i = 0; i < 2; ++i) {
        // Bound lazily, as a link would.
        handles[i] = dlopen(files[i], RTLD_LAZY | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            error = std::string("cannot load the font library: ") + (why ? why : files[i]);
            return false;
        }
    }
// Each symbol is cast to the type its header declares. The return leaves Load itself at the first
// missing name, with the pointers found so far still set but never published.
#define MORVEL_FONT_FIND(handle, file, name) \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
    if (!library.name) { \
        error = std::string("the font library ") + file + " has no function " #name; \
        return false; \
    }
#define MORVEL_FREETYPE_FIND(name) MORVEL_FONT_FIND(handles[0], files[0], name)
#define MORVEL_FONTCONFIG_FIND(name) MORVEL_FONT_FIND(handles[1], files[1], name)
    MORVEL_FREETYPE_FUNCTIONS(MORVEL_FREETYPE_FIND)
    MORVEL_FONTCONFIG_FUNCTIONS(MORVEL_FONTCONFIG_FIND)
#undef MORVEL_FONTCONFIG_FIND
#undef MORVEL_FREETYPE_FIND
#undef MORVEL_FONT_FIND
    // What was opened stays open: faces and the configuration live as long
    // as the process.
    return true;
}

}  // namespace

const Library* Open() {
    // Pairs with the release store below: a thread that sees true also sees every pointer filled
    // in.
    if (opened.load(std::memory_order_acquire)) return &library;
    static std::mutex mutex;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    // Another thread may have finished loading while this one waited for the mutex.
    if (opened.load(std::memory_order_relaxed)) return &library;
    // Load writes a reason whenever it returns false, so a filled string marks the earlier
    // failure.
    if (!failure.empty()) return nullptr;
    if (Load(failure)) {
        opened.store(true, std::memory_order_release);
        return &library;
    }
    ReportError(Utf8ToSjis(failure));
    return nullptr;
}

const Library& Fonts() { return library; }

}  // namespace platform::fonts

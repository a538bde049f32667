/*
 * Keeps a process-wide table from block address to size and turns its entries into text names and
 * back. Registering, removing and looking up share one lock, which guards the table and not the
 * blocks' bytes: the owner must keep a block alive while a found pointer is in use.
 */
#include "frame/memory_file.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::uintptr_t, std::uint32_t>& Registry() {
    static std::map<std::uintptr_t, std::uint32_t> blocks;
    return blocks;
}

}  // namespace

std::string RegisterMemoryFile(const void* data, std::uint32_t size) {
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    {
        std::lock_guard<std::mutex> guard(RegistryLock());
        Registry()[address] = size;
    }
    char name[64];
    // At most 27 characters with 64-bit addresses: two marks, 16 and 8 digits, the terminator.
    std::snprintf(name, sizeof name, "!%" PRIxPTR ",%" PRIx32, address, size);
    return name;
}

void UnregisterMemoryFile(const void* data) {
    std::lock_guard<std::mutex> guard(RegistryLock());
    Registry().erase(reinterpret_cast<std::uintptr_t>(data));
}

MemoryFileLookup FindMemoryFile(const std::string& name, const std::uint8_t*& data, std::uint32_t& size) {
    std::uintmax_t address = 0;
    std::uintmax_t length = 0;
    if (std::sscanf(name.c_str(), "!%jx,%jx", &address, &length) != 2) return MemoryFileLookup::Malformed;
    std::lock_guard<std::mutex> guard(RegistryLock());
    const auto found = Registry().find(static_cast<std::uintptr_t>(address));
    // Comparing the address again rejects one cut short by the cast. A block of 0x100 bytes
    // answers to length 0x40, not to 0x101.
    if (found == Registry().end() || found->first != address || length > found->second)
        return MemoryFileLookup::NotRegistered;
    data = reinterpret_cast<const std::uint8_t*>(found->first);
    size = static_cast<std::uint32_t>(length);
    return MemoryFileLookup::Found;
}

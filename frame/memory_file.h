#pragma once
// Memory blocks that loaders reach through a file name. The program registers
// a block and gets its name in the "!%x,%x" form (address, size, hexadecimal);
// CFile::Read of that name then sees the block without copying it. Only
// registered blocks answer: a name that comes from a data file and names any
// other address is simply not found, so text never becomes a pointer.

#include <cstdint>
#include <string>

// Registers the block (again: replaces its size) and returns its file name.
std::string RegisterMemoryFile(const void* data, std::uint32_t size);
// Forgets the block; its name is not found from then on.
void UnregisterMemoryFile(const void* data);

enum class MemoryFileLookup { Found, NotRegistered, Malformed };
// Looks up a name beginning with "!". A size up to the registered one names
// the front part of the block.
MemoryFileLookup FindMemoryFile(const std::string& name, const std::uint8_t*& data, std::uint32_t& size);

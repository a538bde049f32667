#pragma once
// The encoders' fixtures as files in the test's temporary folder, and a
// whole-stream reader.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "encoders.h"
#include "platform/file_system.h"

namespace fixtures {

// Writes bytes to a file in the test's temporary folder; the name as the
// game writes it.
inline std::string WriteTemp(const std::string& leaf, const std::vector<std::uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + leaf;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return platform::SystemPathFromHost(path);
}

// Reads a whole stream into samples.
template <class Stream>
std::vector<std::int16_t> DecodeAll(Stream& stream) {
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> block(4096);
    for (;;) {
        const int n = stream.Read(block.data(), static_cast<std::uint32_t>(block.size() * 2));
        if (n <= 0) break;
        out.insert(out.end(), block.begin(), block.begin() + n / 2);
    }
    return out;
}

}  // namespace fixtures

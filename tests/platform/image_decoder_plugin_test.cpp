// The plug-in road: the sample plug-in built beside the tests loads, reports
// its picture and hands over a DIB that decodes to the pixels in the file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/image_decoder_plugin.h"

namespace {

// Goes through the executable's own link, so the result does not depend on the working directory.
// readlink adds no terminator, hence the explicit length. If it fails, exe is empty, rfind gives
// npos, npos + 1 wraps to 0 and the bare name is returned.
std::string BesideTests(const std::string& name) {
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? std::size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1) + name;
}

// Builds a four-byte tag, width and height with the lowest byte first, then the RGB samples. Zeros
// pad it to at least 2048 bytes; IsSupported receives a pointer without a length.
std::vector<std::uint8_t> MvtFile(std::uint32_t w, std::uint32_t h, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> f = {'M', 'V', 'T', '1'};
    for (std::uint32_t v : {w, h})
        for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(v >> (8 * i)));
    f.insert(f.end(), rgb.begin(), rgb.end());
    f.resize(std::max<std::size_t>(f.size(), 2048), 0);
    return f;
}

TEST(PicturePlugin, SamplePluginHandsOverADecodableDib) {
    auto plugin = platform::PicturePlugin::Open(BesideTests("ifmvt.so"));
    ASSERT_NE(plugin, nullptr) << "the sample plug-in is built with the tests";
    auto file = MvtFile(2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
    EXPECT_NE(plugin->IsSupported(file.data()), 0);
    std::vector<std::uint8_t> other(2048, 'x');
    EXPECT_EQ(plugin->IsSupported(other.data()), 0);

    PluginPictureInfo info{};
    ASSERT_EQ(plugin->GetPictureInfo(file.data(), file.size(), &info), 0);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 2);
    EXPECT_NE(plugin->GetPictureInfo(other.data(), other.size(), &info), 0);

    PluginBlock* header = nullptr;
    PluginBlock* bits = nullptr;
    ASSERT_EQ(plugin->GetPicture(file.data(), file.size(), &header, &bits), 0);
    // Two rows of 2 * 3 = 6 bytes, each padded to a pitch of 8.
    std::uint8_t target[2 * 8] = {};
    auto result = platform::DecodeDib({PluginBlockData(header), header->size}, {PluginBlockData(bits), bits->size},
                                      {target, 8, 2, 2});
    // Freed after DecodeDib has read them, yet before the assertion, which would leave the test
    // and leak both blocks.
    platform::FreePluginBlock(header);
    platform::FreePluginBlock(bits);
    ASSERT_TRUE(result.ok()) << result.message;
    const std::uint8_t expected[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 30, 20, 10, 0, 0};
    // Skips bytes 6, 7, 14 and 15, the row padding.
    for (int i : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}) EXPECT_EQ(target[i], expected[i]) << i;

    // Both pointers still hold the freed addresses, so the null checks below prove that a failing
    // call clears them.
    EXPECT_NE(plugin->GetPicture(other.data(), other.size(), &header, &bits), 0);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(bits, nullptr);
}

// A library this process has loaded anyway, which exports none of the three.
std::string LoadedMathLibrary() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::size_t at = line.find('/');
        // The path is the last column of a maps line, so it runs from the first slash to the end.
        if (at != std::string::npos && line.find("/libm.so") != std::string::npos) return line.substr(at);
    }
    return std::string();
}

TEST(PicturePlugin, MissingLibraryOrEntriesGiveNothing) {
    EXPECT_EQ(platform::PicturePlugin::Open(BesideTests("no-such-plugin.so")), nullptr);
    const std::string libm = LoadedMathLibrary();
    ASSERT_FALSE(libm.empty());
    EXPECT_EQ(platform::PicturePlugin::Open(libm), nullptr);
}

}  // namespace

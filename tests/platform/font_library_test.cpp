// FreeType and fontconfig are opened with the first face looked for, not
// with the program: a start that draws no text loads neither.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/font.h"

namespace {

bool FontLibrariesMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libfreetype") != std::string::npos || line.find("/libfontconfig") != std::string::npos)
            return true;
    return false;
}

// Read as the test program starts, before any test ran.
const bool mappedAtStart = FontLibrariesMapped();

TEST(FontLibrary, OpenedWithTheFirstFaceLookedFor) {
    EXPECT_FALSE(mappedAtStart) << "the font libraries are mapped with the program";
    if (FontLibrariesMapped()) GTEST_SKIP() << "an earlier test of this process opened them (CTest runs each alone)";
    EXPECT_FALSE(platform::FindFace("IPAGothic").file.empty());
    EXPECT_TRUE(FontLibrariesMapped());
}

}  // namespace

/*
 * Checks the failing side of module loading: a missing file and a file with the wrong contents
 * both give a null handle and an error naming the file. A null handle passed on finds no symbol,
 * and freeing it counts as success.
 */
#include "platform/module_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

TEST(ModuleLoaderTest, MissingModuleGivesNullAndSaysWhich) {
    std::string error;
    EXPECT_EQ(platform::LoadModule("no_such_module.dll", error), nullptr);
    EXPECT_NE(error.find("no_such_module.dll"), std::string::npos) << error;
    EXPECT_EQ(platform::FindModuleSymbol(nullptr, "BrauDllInitializer"), nullptr);
    EXPECT_TRUE(platform::FreeModule(nullptr));
}

TEST(ModuleLoaderTest, FileThatIsNoLibraryIsRefusedWithTheHostsReason) {
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/morvel_module_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string host = std::string(folder) + "/fake.so";
    std::FILE* file = std::fopen(host.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not an ELF file", file);
    std::fclose(file);

    // Both spellings name fake.so: the Windows extension and none at all.
    for (const std::string& name : {std::string("C:") + folder + "/fake.dll", std::string("C:") + folder + "/fake"}) {
        // Fresh for each spelling, so the first message cannot satisfy the second check.
        std::string error;
        EXPECT_EQ(platform::LoadModule(name, error), nullptr) << name;
        EXPECT_NE(error.find("fake.so"), std::string::npos) << name << ": " << error;
    }
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(host.c_str());
    rmdir(folder);
}

}  // namespace

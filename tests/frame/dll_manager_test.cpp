/*
 * Tests how CDllManager loads plugins by their .dll names, counts references, creates registered
 * classes and unloads again. A loaded plugin adds its classes to the manager, CreateInstance then
 * finds them by name, and the last ReleaseDLL or the manager's destruction takes the module out of
 * the process. IsMapped looks at the process itself, so unloading is checked independently of the
 * manager's own count. LoadDLL returns 0 even for a failed load, so those tests look at stderr and
 * at a count of 0.
 */
#include "frame/dll_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/frame/plugin_fixture/fixture_classes.h"

namespace {

// Whether the process has a module of that file name mapped.
bool IsMapped(const std::string& fileName) {
    // Each line of this Linux listing ends with the path of the mapped file, if it has one. The
    // name has to match the end of the line with a '/' just before it, so plugin_fixture.so does
    // not match a file called my_plugin_fixture.so. The size test is strict to leave room for that
    // slash.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() > fileName.size() &&
            line.compare(line.size() - fileName.size(), fileName.size(), fileName) == 0 &&
            line[line.size() - fileName.size() - 1] == '/')
            return true;
    return false;
}

class CountingCreator : public IClassCreator {
public:
    CountingCreator(int value, int& alive) : value_(value), alive_(alive) { ++alive_; }
    ~CountingCreator() override { --alive_; }
    void* Create() override { return new int(value_); }

private:
    int value_;
    // Refers to the test's own counter, which must outlive the manager that deletes the creators.
    int& alive_;
};

// Takes over an int made by CountingCreator::Create and frees it, so each call needs a fresh
// instance.
int TakeInt(void* p) {
    int* value = static_cast<int*>(p);
    const int result = *value;
    delete value;
    return result;
}

TEST(DllManagerTest, PluginRegistersClassesAndIsCountedOnceUnderTwoSpellings) {
    ASSERT_FALSE(IsMapped("plugin_fixture.so"));
    CDllManager manager;
    EXPECT_EQ(manager.LoadDLL("plugin_fixture.dll"), 0);
    // Both spellings name the same file, so they share one count: 1 after the first load, 2 after
    // this one.
    EXPECT_EQ(manager.LoadDLL("./plugin_fixture.dll"), 0);
    EXPECT_EQ(manager.GetReferenceCount("plugin_fixture.dll"), 2);
    EXPECT_TRUE(IsMapped("plugin_fixture.so"));

    auto* probe = static_cast<FixtureProbe*>(manager.CreateInstance(kFixtureProbe));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->initializerCalls, 1);

    auto* greeter = static_cast<IFixtureGreeter*>(manager.CreateInstance(kFixtureGreeter));
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->Answer(), 42);
    // Deleted while the plugin is still loaded, before the releases below take the plugin's code
    // away.
    delete greeter;

    EXPECT_EQ(manager.ReleaseDLL("plugin_fixture.dll"), 0);
    EXPECT_TRUE(IsMapped("plugin_fixture.so"));
    EXPECT_NE(manager.CreateInstance(kFixtureProbe), nullptr);

    // The count goes from 1 to 0, which unmaps the module and removes the classes it registered.
    EXPECT_EQ(manager.ReleaseDLL("./plugin_fixture.dll"), 0);
    EXPECT_EQ(manager.CreateInstance(kFixtureGreeter), nullptr);
    EXPECT_EQ(manager.CreateInstance(kFixtureProbe), nullptr);
    EXPECT_EQ(manager.GetReferenceCount("plugin_fixture.dll"), 0);
    EXPECT_FALSE(IsMapped("plugin_fixture.so"));

    // Loaded again from scratch, its initializer runs again in a fresh module.
    manager.LoadDLL("plugin_fixture.dll");
    probe = static_cast<FixtureProbe*>(manager.CreateInstance(kFixtureProbe));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->initializerCalls, 1);
}

TEST(DllManagerTest, DestroyingTheManagerUnloadsItsPlugins) {
    {
        CDllManager manager;
        manager.LoadDLL("plugin_fixture.dll");
        ASSERT_TRUE(IsMapped("plugin_fixture.so"));
    }
    EXPECT_FALSE(IsMapped("plugin_fixture.so"));
}

TEST(DllManagerTest, LibraryWithoutTheInitializerIsUnloadedAtOnce) {
    CDllManager manager;
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.LoadDLL("plugin_fixture_bare.dll"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("BrauDllInitializer"), std::string::npos) << err;
    EXPECT_FALSE(IsMapped("plugin_fixture_bare.so"));
    EXPECT_EQ(manager.GetReferenceCount("plugin_fixture_bare.dll"), 0);
    EXPECT_EQ(manager.ReleaseDLL("plugin_fixture_bare.dll"), 0);
}

TEST(DllManagerTest, MissingPluginIsToleratedAndReported) {
    CDllManager manager;
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.LoadDLL("no_such_plugin.dll"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no_such_plugin.dll"), std::string::npos) << err;
    EXPECT_EQ(manager.GetReferenceCount("no_such_plugin.dll"), 0);
    EXPECT_EQ(manager.CreateInstance("Tesk.brauKit.Plugin.CVorbisStream"), nullptr);
}

TEST(DllManagerTest, ProgramClassesFirstRegisteredWinsAndSurviveAPluginRelease) {
    int alive = 0;
    {
        CDllManager manager;
        manager.RegisterClass("Local.Number", new CountingCreator(1, alive));
        // The duplicate name does not replace the first creator, yet this one is kept too: alive
        // stays at 2 until the manager is destroyed.
        manager.RegisterClass("Local.Number", new CountingCreator(2, alive));
        manager.RegisterClass("Local.Null", nullptr);
        EXPECT_EQ(TakeInt(manager.CreateInstance("Local.Number")), 1);
        EXPECT_EQ(manager.CreateInstance("local.number"), nullptr) << "names match case-sensitively";
        EXPECT_EQ(manager.CreateInstance("Local.Null"), nullptr);
        EXPECT_EQ(manager.CreateInstance("Nobody"), nullptr);

        manager.LoadDLL("plugin_fixture.dll");
        manager.ReleaseDLL("plugin_fixture.dll");
        EXPECT_EQ(TakeInt(manager.CreateInstance("Local.Number")), 1);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0) << "the manager owns and deletes its creators";
}

TEST(DllManagerTest, ReleaseOfAnUnknownPluginDoesNothing) {
    CDllManager manager;
    manager.LoadDLL("plugin_fixture.dll");
    EXPECT_EQ(manager.ReleaseDLL("other.dll"), 0);
    EXPECT_EQ(manager.GetReferenceCount("plugin_fixture.dll"), 1);
}

TEST(DllManagerTest, MemoryCrossesTheBoundaryOnOneHeap) {
    CDllManager manager;
    void* block = manager.New(64);
    ASSERT_NE(block, nullptr);
    // The last of the 64 bytes, so the whole block has to be writable.
    static_cast<char*>(block)[63] = 1;
    manager.Delete(block);
}

TEST(DllManagerTest, ProcessManagerIsOne) {
    CDllManager* manager = GetDllManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetDllManager(), manager);
}

}  // namespace

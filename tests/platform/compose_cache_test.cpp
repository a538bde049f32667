// The X library's compose cache gets the game's folder only where the library
// keeps a cache at all and the user named none; the folder is made only when
// asked to (after a start on an X display).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/compose_cache.h"

namespace {

namespace fs = std::filesystem;
using platform::sdl::ComposeCacheFolder;
using platform::sdl::PrepareComposeCache;
using platform::sdl::UseComposeCache;
using platform::sdl::UseEmptyComposeTable;

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "compose cache: %s\n", what.c_str());
    ++failures;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

// Each case starts from no variables set but HOME.
void Reset(const std::string& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("XCOMPOSECACHE");
}

// The cases, as a user the X library keeps a cache for; returns the failures.
int RunCases(const std::string& root) {
    const std::string home = root + "/home";
    fs::create_directories(home);
    const std::string folder = home + "/.cache/morvel/compose";

    Reset(home);
    Check(ComposeCacheFolder() == folder, "the folder under HOME is " + ComposeCacheFolder());
    UseComposeCache();
    Check(Env("XCOMPOSECACHE") == "(unset)", "a folder not yet made was named");
    PrepareComposeCache();
    std::error_code ec;
    Check(fs::is_directory(folder), "the folder was not made");
    Check((fs::status(folder, ec).permissions() & fs::perms::all) == fs::perms::owner_all,
          "the folder is open to others");
    UseComposeCache();
    Check(Env("XCOMPOSECACHE") == folder, "the made folder was not named: " + Env("XCOMPOSECACHE"));

    Reset(home);
    ::setenv("XDG_CACHE_HOME", (root + "/xdg").c_str(), 1);
    Check(ComposeCacheFolder() == root + "/xdg/morvel/compose", "XDG_CACHE_HOME not followed");
    ::setenv("XDG_CACHE_HOME", "relative", 1);
    Check(ComposeCacheFolder() == folder, "a relative XDG_CACHE_HOME was followed");

    Reset(home);
    ::setenv("XCOMPOSECACHE", "/somewhere/else", 1);
    UseComposeCache();
    Check(Env("XCOMPOSECACHE") == "/somewhere/else", "the environment's folder was replaced");

    // The user's own cache at home: the X library uses it, the game names none.
    const std::string other = root + "/other";
    fs::create_directories(other + "/.compose-cache");
    fs::create_directories(other + "/.cache/morvel/compose");
    Reset(other);
    UseComposeCache();
    Check(Env("XCOMPOSECACHE") == "(unset)", "named a folder beside the user's ~/.compose-cache");
    const std::string third = root + "/third";
    fs::create_directories(third + "/.compose-cache");
    Reset(third);
    PrepareComposeCache();
    Check(!fs::exists(third + "/.cache"), "made a folder beside the user's ~/.compose-cache");

    // A home or cache folder that does not exist is not made.
    Reset(root + "/gone");
    PrepareComposeCache();
    Check(!fs::exists(root + "/gone"), "made a home that did not exist");
    Reset(home);
    ::setenv("XDG_CACHE_HOME", (root + "/nocache").c_str(), 1);
    PrepareComposeCache();
    Check(!fs::exists(root + "/nocache"), "made a cache folder that did not exist");

    ::unsetenv("HOME");
    ::unsetenv("XDG_CACHE_HOME");
    Check(ComposeCacheFolder().empty(), "a folder without any home");
    PrepareComposeCache();
    return failures;
}

TEST(ComposeCache, TheGamesFolderOnlyWhereTheXLibraryKeepsACacheAndNoneIsNamed) {
    // A folder an ordinary user can reach too (the cases may run as one).
    std::string pattern = (fs::temp_directory_path() / "morvel-compose-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern;
    const std::string savedHome = Env("HOME");
    const std::string savedCache = Env("XDG_CACHE_HOME");
    if (::geteuid() != 0) {
        EXPECT_EQ(RunCases(root), 0);
    } else {
        // Root gets no cache from the X library, so none from the game...
        EXPECT_EQ(ComposeCacheFolder(), "");
        // ... and the cases run as an ordinary user, in a child process.
        ::chmod(root.c_str(), 0777);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
            ::_exit(RunCases(root));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed cases (100: could not become an ordinary user)";
    }
    if (savedHome != "(unset)") ::setenv("HOME", savedHome.c_str(), 1);
    if (savedCache != "(unset)") ::setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    ::unsetenv("XCOMPOSECACHE");
    fs::remove_all(root);
}

// The game takes no composed text: the X library gets an empty compose table
// to parse, unless the user names a table (then theirs stays, and an empty
// value counts as none).
TEST(ComposeTable, EmptyUnlessTheUserNamesOne) {
    const std::string saved = Env("XCOMPOSEFILE");
    const struct Case {
        const char* before;  // nullptr: unset
        std::string after;
    } cases[] = {{nullptr, "/dev/null"}, {"", "/dev/null"}, {"/home/someone/.XCompose", "/home/someone/.XCompose"}};
    for (const Case& c : cases) {
        if (c.before)
            ::setenv("XCOMPOSEFILE", c.before, 1);
        else
            ::unsetenv("XCOMPOSEFILE");
        UseEmptyComposeTable();
        EXPECT_EQ(Env("XCOMPOSEFILE"), c.after) << (c.before ? c.before : "(unset)");
    }
    if (saved != "(unset)")
        ::setenv("XCOMPOSEFILE", saved.c_str(), 1);
    else
        ::unsetenv("XCOMPOSEFILE");
}

}  // namespace

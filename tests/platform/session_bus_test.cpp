// The video start is told there is no session bus only where the bus library
// would otherwise try to launch one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/session_bus.h"

namespace {

// Keeps an unset variable (nullopt) apart from one set to an empty string, a difference the cases
// below depend on.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// A nullopt removes the variable, so restoring a saved value also restores its absence.
void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TEST(SessionBus, OnlyAStartWithoutAnyBusIsToldThereIsNone) {
    const auto savedAddress = Env("DBUS_SESSION_BUS_ADDRESS");
    const auto savedRuntime = Env("XDG_RUNTIME_DIR");
    const std::string withBus = ::testing::TempDir() + "morvel_runtime_bus";
    const std::string withoutBus = ::testing::TempDir() + "morvel_runtime_nobus";
    ::mkdir(withBus.c_str(), 0700);
    ::mkdir(withoutBus.c_str(), 0700);
    // A file left by an earlier run would make this folder look as if it had a bus.
    std::remove((withoutBus + "/bus").c_str());
    // An empty ordinary file stands in for the bus socket; nothing listens on it.
    if (std::FILE* bus = std::fopen((withBus + "/bus").c_str(), "w")) std::fclose(bus);

    struct Case {
        const char* what;
        std::optional<std::string> address, runtime, expected;
    };
    // An empty address counts as no address. It is left as it is when the runtime folder has a
    // bus, and replaced by "disabled:" when there is none.
    const Case cases[] = {
        {"a named bus", "unix:path=/run/user/1000/bus", withoutBus, "unix:path=/run/user/1000/bus"},
        {"the user's bus in the runtime folder", std::nullopt, withBus, std::nullopt},
        {"an empty address, the bus in the runtime folder", "", withBus, ""},
        {"no bus anywhere", std::nullopt, withoutBus, "disabled:"},
        {"an empty address and no bus", "", withoutBus, "disabled:"},
        {"no runtime folder", std::nullopt, std::nullopt, "disabled:"},
    };
    for (const Case& c : cases) {
        // Both variables are set afresh for each case, since the call before may have left
        // "disabled:" behind.
        SetEnv("DBUS_SESSION_BUS_ADDRESS", c.address);
        SetEnv("XDG_RUNTIME_DIR", c.runtime);
        platform::sdl::SkipSessionBusLaunch();
        EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), c.expected) << c.what;
    }
    // The environment belongs to the whole process, so later tests must find it as it was.
    SetEnv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    SetEnv("XDG_RUNTIME_DIR", savedRuntime);
    std::remove((withBus + "/bus").c_str());
    ::rmdir(withBus.c_str());
    ::rmdir(withoutBus.c_str());
}

}  // namespace

#include "platform/automation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/headless/dump_frames.h"
#include "platform/headless/sound_levels.h"
#include "platform/script/input_script.h"
#include "platform/sdl/window_sdl.h"
#include "platform/window.h"

namespace platform {
namespace {

// The variable's value; null when it is unset or empty.
const char* Value(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool CheckBackend(std::string* error) {
    const char* name = Value("MORVEL_PLATFORM");
    if (!name || std::strcmp(name, "sdl") == 0 || std::strcmp(name, "headless") == 0) return true;
    return Fail(error, std::string("MORVEL_PLATFORM: unknown backend \"") + name + "\" (use sdl or headless)");
}

bool CheckClock(std::string* error) {
    const char* name = Value("MORVEL_CLOCK");
    if (!name || std::strcmp(name, "host") == 0) return true;
    if (std::strcmp(name, "virtual") == 0) return true;
    return Fail(error, std::string("MORVEL_CLOCK: unknown clock \"") + name + "\" (use host or virtual)");
}

bool CheckFrames(std::string* error) {
    const char* text = Value("MORVEL_FRAMES");
    if (!text) return true;
    std::uint32_t frames = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, frames);
    if (ec == std::errc() && stop == end) return true;
    return Fail(error, std::string("MORVEL_FRAMES: \"") + text + "\" is not a number of frames (0 to 4294967295)");
}

bool CheckInput(std::string* error) {
    const char* path = Value("MORVEL_INPUT");
    if (!path) return true;
    // Looked at first, never opened unless it is a file: a named pipe would
    // hold the start, and a device may never end.
    if (const std::string instead = WhatIsThereInstead(path); !instead.empty())
        return Fail(error, std::string("MORVEL_INPUT: ") + path + ": " + instead);
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, std::string("MORVEL_INPUT: ") + path + ": cannot read it: " + std::strerror(errno));
    // Only checked here; the window reads it again to play it.
    std::string reason;
    if (!script::ReadInputScript(file, nullptr, &reason))
        return Fail(error, std::string("MORVEL_INPUT: ") + path + ": " + reason);
    return true;
}

bool CheckDump(std::string* error) {
    const char* dir = Value("MORVEL_DUMP");
    if (!dir) return true;
    struct stat info;
    if (::stat(dir, &info) == 0 && !S_ISDIR(info.st_mode))
        return Fail(error, std::string("MORVEL_DUMP: ") + dir + " is not a folder");
    headless::DumpFrameList frames;
    std::string reason;
    if (!headless::DumpFrameList::FromEnvironment(&frames, &reason))
        return Fail(error, "MORVEL_DUMP_FRAMES: " + reason);
    return true;
}

bool CheckLevels(std::string* error) {
    std::string reason;
    return headless::CheckSoundLevels(&reason) || Fail(error, reason);
}

}  // namespace

bool CheckPlatformEnvironment(std::string* error) {
    return CheckBackend(error) && CheckClock(error) && CheckFrames(error) && CheckInput(error) && CheckDump(error) &&
           CheckLevels(error);
}

bool ApplyPlatformEnvironment(std::string* error) {
    if (const char* dir = Value("MORVEL_DUMP")) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return Fail(error, std::string("MORVEL_DUMP: cannot make the folder ") + dir + ": " + ec.message());
        if (::access(dir, W_OK | X_OK) != 0)
            return Fail(error, std::string("MORVEL_DUMP: cannot write in ") + dir + ": " + std::strerror(errno));
    }
    return InstallClockFromEnvironment(error);
}

bool CheckWindowSystem(std::string* error) {
    if (ActiveBackend() == Backend::Headless) return true;
    std::string reason;
    if (sdl::CanOpenWindows(&reason)) return true;
    return Fail(error, "no display for the window (" + reason +
                           "); run where a display is, or without a window: MORVEL_PLATFORM=headless");
}

}  // namespace platform

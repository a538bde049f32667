#include "platform/automation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/headless/dump_frames.h"
#include "platform/headless/sound_levels.h"
#include "platform/script/input_script.h"
#include "platform/script/script_player.h"
#include "platform/sdl/window_sdl.h"
#include "platform/window.h"

// Each variable is read, and its value understood, only where it is used
// (backend.h, clock.h, window.h, script_player.h, dump_frames.h,
// sound_levels.h): the check here asks those same readers, so what it
// accepts is what the run then does.

namespace platform {
namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool CheckBackend(std::string* error) {
    Backend backend = Backend::Sdl;
    return BackendFromEnvironment(&backend, error);
}

bool CheckClock(std::string* error) {
    bool isVirtual = false;
    return VirtualClockFromEnvironment(&isVirtual, error);
}

bool CheckFrames(std::string* error) {
    std::uint32_t frames = 0;
    return FrameLimitFromEnvironment(&frames, error);
}

bool CheckInput(std::string* error) {
    const std::string path = script::InputScriptFromEnvironment();
    if (path.empty()) return true;
    // Looked at first, never opened unless it is a file: a named pipe would
    // hold the start, and a device may never end.
    if (const std::string instead = WhatIsThereInstead(path); !instead.empty())
        return Fail(error, "MORVEL_INPUT: " + path + ": " + instead);
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, "MORVEL_INPUT: " + path + ": cannot read it: " + std::strerror(errno));
    // Only checked here; the window reads it again to play it.
    std::string reason;
    if (!script::ReadInputScript(file, nullptr, &reason)) return Fail(error, "MORVEL_INPUT: " + path + ": " + reason);
    return true;
}

bool CheckDump(std::string* error) {
    const std::string dir = headless::DumpFolderFromEnvironment();
    if (dir.empty()) return true;
    struct stat info;
    if (::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        return Fail(error, "MORVEL_DUMP: " + dir + " is not a folder");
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
    if (const std::string dir = headless::DumpFolderFromEnvironment(); !dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return Fail(error, "MORVEL_DUMP: cannot make the folder " + dir + ": " + ec.message());
        if (::access(dir.c_str(), W_OK | X_OK) != 0)
            return Fail(error, "MORVEL_DUMP: cannot write in " + dir + ": " + std::strerror(errno));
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

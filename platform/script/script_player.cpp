/*
 * Opens the script named by the environment and plays it onto the script devices, one frame per
 * PlayFrame call. A count of open players, shared by all of them, answers ScriptDrivesInput.
 */
#include "platform/script/script_player.h"

#include <atomic>
#include <fstream>
#include <memory>

#include "platform/diagnostics.h"
#include "platform/environment.h"
#include "platform/script/script_devices.h"
#include "platform/text.h"

namespace platform::script {
namespace {

std::atomic<int> openPlayers{0};

}  // namespace

bool ScriptPlayer::OpenFromEnvironment() {
    // Gives back this player's place in the count first, so reopening does not count it twice.
    Close();
    path_ = InputScriptFromEnvironment();
    if (path_.empty()) return false;
    auto file = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!*file) {
        ReportError(Utf8ToSjis("MORVEL_INPUT: cannot open " + path_));
        return false;
    }
    std::string error;
    if (!script_.Open(std::move(file), &error)) {
        ReportError(Utf8ToSjis("MORVEL_INPUT: " + path_ + ": " + error));
        return false;
    }
    // Added only when there is none, so joysticks set up beforehand keep their capabilities.
    if (script_.UsesJoystick() && JoystickCount() == 0) AddJoystick(JoystickCaps{});
    open_ = playing_ = true;
    frame_ = 0;
    ++openPlayers;
    return true;
}

void ScriptPlayer::Close() {
    // Makes a second Close, such as the destructor's, leave the count alone.
    if (!open_) return;
    open_ = playing_ = false;
    --openPlayers;
}

void ScriptPlayer::PlayFrame() {
    if (playing_) {
        ScriptEvent event;
        while (script_.Next(frame_, &event)) ApplyScriptEvent(event);
        if (!script_.Error().empty()) {
            ReportError(Utf8ToSjis("MORVEL_INPUT: " + path_ + ": " + script_.Error()));
            playing_ = false;
        }
    }
    // Counts on even after playing has stopped.
    ++frame_;
}

std::string InputScriptFromEnvironment() { return EnvironmentValue("MORVEL_INPUT"); }

bool ScriptDrivesInput() { return openPlayers.load() > 0; }

}  // namespace platform::script

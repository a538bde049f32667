#pragma once
// The MORVEL_INPUT script of a window, played a frame per message poll onto
// the script devices of script_devices.h. Both backends' windows play it the
// same way: the headless window, whose devices those always are, and the sdl
// window, which takes its keyboard, mouse, joystick and focus from those
// devices instead of the host's while it plays one (ScriptDrivesInput), so
// that a script runs a real window as it runs the headless one.

#include <cstdint>
#include <string>

#include "platform/script/script_stream.h"

namespace platform::script {

class ScriptPlayer {
public:
    ScriptPlayer() = default;
    ~ScriptPlayer() { Close(); }
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Opens the script MORVEL_INPUT names, from its first frame, and gives
    // the script devices the joystick it uses. False when none is named, or
    // when it cannot be read (that is reported, and the run goes on
    // without it).
    bool OpenFromEnvironment();
    void Close();
    // Opened, whether or not its events have run out or stopped.
    bool IsOpen() const { return open_; }

    // Carries out the events of the next frame (the first call: frame 0).
    // A script that stops reading as it did is reported and plays no more.
    void PlayFrame();

private:
    ScriptStream script_;
    std::string path_;
    bool open_ = false;
    bool playing_ = false;
    std::uint32_t frame_ = 0;
};

// The script MORVEL_INPUT names; empty when it is unset.
std::string InputScriptFromEnvironment();

// Whether a script player is open: while one is, input comes from the script
// devices whichever the backend.
bool ScriptDrivesInput();

}  // namespace platform::script

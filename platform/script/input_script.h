#pragma once
// Timed input for scripted runs (MORVEL_INPUT=FILE). One event per line:
//
//   FRAME key CODE down|up        CODE: 0..255, decimal or 0x hex (see input.h)
//   FRAME mouse X Y               cursor to picture position X, Y
//   FRAME button left|right down|up
//   FRAME joystick X Y BUTTONS    joystick 0: axes 0..65535, button bits
//   FRAME window close|activate|deactivate|minimize|restore
//
// FRAME counts the frames run before the event (0: before the first frame).
// Blank lines are skipped; a '#' starts a comment that runs to the end of
// its line, whether the line holds an event or not. The lines come in frame
// order (a line of an earlier frame than the one before it is refused);
// events of one frame happen in file order. A key or button down and up at
// the same frame is a press between two polls (it counts once).

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace platform::script {

struct ScriptEvent {
    enum class Kind { Key, Mouse, Button, Joystick, Window };
    std::uint32_t frame = 0;
    Kind kind = Kind::Key;
    int a = 0, b = 0;     // key: code, down; mouse: x, y; button: right?, down; joystick: x, y
    std::uint32_t c = 0;  // joystick: buttons; window: the WindowEvent
};

// One line of a script, numbered `lineNo` from 1: a blank or comment line,
// an event (in `event`), or a line that is neither, named in `error` with at
// most a screen line of its text, control bytes written as \xNN.
enum class ScriptLine { Blank, Event, Bad };
ScriptLine ReadScriptLine(std::string_view line, std::size_t lineNo, ScriptEvent* event, std::string* error);

// A whole script in memory, for the tests and tools that want one; the
// windows play their script through a ScriptStream (script_stream.h).
struct InputScript {
    std::vector<ScriptEvent> events;  // in frame order, file order within a frame
    bool usesJoystick = false;
};

// What reading a script through found, whether its events are kept or not.
struct ScriptSummary {
    bool usesJoystick = false;
    std::size_t lines = 0;  // every line, blank and comment lines too
};

// Parses a whole script. On a bad line, or a line out of frame order,
// returns false and names it in `error`, and `script` stays as it was. A null
// `script` only checks the text.
bool ParseInputScript(std::string_view text, InputScript* script, std::string* error);
// The same, read from a stream a line at a time (the text is never held
// whole). A null `script` checks the stream, holding nothing of it.
bool ReadInputScript(std::istream& in, InputScript* script, std::string* error, ScriptSummary* summary = nullptr);

// Carries out one event on the script devices.
void ApplyScriptEvent(const ScriptEvent& event);
// Carries out the events of `frame` on the script devices.
void ApplyScriptFrame(const InputScript& script, std::uint32_t frame);

}  // namespace platform::script

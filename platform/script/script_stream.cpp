/*
 * Plays a script from a seekable stream while holding a single event ahead. Open reads the stream
 * through once to check it, goes back to the start and loads the first event; Next hands out the
 * held event when its frame comes and has Advance fetch the following one.
 */
#include "platform/script/script_stream.h"

#include <istream>

namespace platform::script {

ScriptStream::ScriptStream() = default;
ScriptStream::~ScriptStream() = default;

bool ScriptStream::Open(std::unique_ptr<std::istream> in, std::string* error) {
    Stop({});
    if (!in || !*in) {
        if (error) *error = "input script: cannot read it";
        return false;
    }
    const std::streamoff start = in->tellg();
    if (start < 0) {
        if (error) *error = "input script: cannot go back in it";
        return false;
    }
    // The check reads every line, held to the rules of the whole reader.
    ScriptSummary checked;
    if (!ReadInputScript(*in, nullptr, error, &checked)) return false;
    // Reading to the end left the stream in a failed state, in which seekg would do nothing.
    in->clear();
    in->seekg(start);
    if (!*in) {
        if (error) *error = "input script: cannot go back in it";
        return false;
    }
    in_ = std::move(in);
    lines_ = checked.lines;
    usesJoystick_ = checked.usesJoystick;
    lineNo_ = 0;
    Advance();
    return true;
}

// Call it until it returns false to get all events of a frame. Events of frames already passed are
// dropped: asked for frame 3, it skips one held for frame 1.
bool ScriptStream::Next(std::uint32_t frame, ScriptEvent* event) {
    while (held_) {
        if (ahead_.frame > frame) return false;
        // Copied because Advance overwrites `ahead_`.
        const ScriptEvent ahead = ahead_;
        Advance();
        if (ahead.frame == frame) {
            *event = ahead;
            return true;
        }
    }
    return false;
}

void ScriptStream::Advance() {
    held_ = false;
    while (in_) {
        if (!std::getline(*in_, line_)) {
            // The file ends: where it had more lines when the run began, it
            // was cut short while it played, and the rest of its input is lost.
            if (lineNo_ < lines_)
                Stop("input script: the file ended after line " + std::to_string(lineNo_) + " of the " +
                     std::to_string(lines_) + " it had when the run began (it was changed while it played); " +
                     "the input stops there");
            else
                in_.reset();
            return;
        }
        std::string error;
        ahead_ = ScriptEvent();
        switch (ReadScriptLine(line_, ++lineNo_, &ahead_, &error)) {
            case ScriptLine::Bad: return Stop(error);
            case ScriptLine::Blank: continue;
            case ScriptLine::Event: break;
        }
        held_ = true;
        return;
    }
}

// Open also calls this with an empty text, to clear what an earlier script left.
void ScriptStream::Stop(const std::string& error) {
    error_ = error;
    in_.reset();
    held_ = false;
    usesJoystick_ = false;
}

}  // namespace platform::script

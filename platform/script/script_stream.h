#pragma once
// An input script (input_script.h) played from its file as the frames reach
// its events, so that a script of a million frames costs the run no more
// memory than one of ten.
//
// Opening reads the file through once, checking every line (and that the
// lines come in frame order). Playing reads it again a line ahead: what is
// held is the next event and the place in the file.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/script/input_script.h"

namespace platform::script {

class ScriptStream {
public:
    ScriptStream();
    ~ScriptStream();
    ScriptStream(const ScriptStream&) = delete;
    ScriptStream& operator=(const ScriptStream&) = delete;

    // Takes `in` (which must be able to seek) and reads it through. A bad
    // line, or one out of frame order, makes it false, named in `error` as
    // ReadInputScript names it, and the stream then plays nothing.
    bool Open(std::unique_ptr<std::istream> in, std::string* error);

    bool UsesJoystick() const { return usesJoystick_; }

    // The next event of `frame`, in the order of the lines; false when the
    // frame has no more. Frames never go back: the events of frames passed
    // over are skipped.
    bool Next(std::uint32_t frame, ScriptEvent* event);

    // Events read ahead and held: at most one.
    std::size_t HeldEvents() const { return held_ ? 1 : 0; }

    // Set when the file no longer reads as it did at opening (it was changed
    // while it played: a line that no longer reads, or the file ending
    // before the lines it had): the script stops there.
    const std::string& Error() const { return error_; }

private:
    // Reads up to the next event and holds it; at the end holds none.
    void Advance();
    void Stop(const std::string& error);

    std::unique_ptr<std::istream> in_;
    std::size_t lines_ = 0;   // the lines the file had at opening
    std::size_t lineNo_ = 0;  // the lines read since
    ScriptEvent ahead_;
    bool held_ = false;
    std::string line_;
    std::string error_;
    bool usesJoystick_ = false;
};

}  // namespace platform::script

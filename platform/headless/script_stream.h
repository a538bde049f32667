#pragma once
// An input script (input_script.h) played from its file as the frames reach
// its events, so that a script of a million frames costs the run no more
// memory than one of ten.
//
// Opening reads the file through once, checking every line and noting where
// each run of lines in frame order begins (a script written in frame order is
// one run). Playing reads each run a line ahead: what is held is the next
// event of every run not yet played out, and the runs' places in the file.
// The runs are merged by frame, and the events of one frame come in the
// order of their lines, as in the script read whole.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/input_script.h"

namespace platform::headless {

class ScriptStream {
public:
    ScriptStream();
    ~ScriptStream();
    ScriptStream(const ScriptStream&) = delete;
    ScriptStream& operator=(const ScriptStream&) = delete;

    // Takes `in` (which must be able to seek) and reads it through. A bad
    // line makes it false, named in `error` as ReadInputScript names it, and
    // the stream then plays nothing.
    bool Open(std::unique_ptr<std::istream> in, std::string* error);

    bool UsesJoystick() const { return usesJoystick_; }

    // The next event of `frame`, in the order of the lines; false when the
    // frame has no more. Frames never go back: the events of frames passed
    // over are skipped.
    bool Next(std::uint32_t frame, ScriptEvent* event);

    // Events read ahead and held: at most one per run still playing.
    std::size_t HeldEvents() const { return queue_.size(); }

    // Set when a line no longer reads as it did at opening (the file was
    // changed while it played): the script stops there.
    const std::string& Error() const { return error_; }

private:
    struct Run {
        std::streamoff next = 0;  // where its next line starts
        std::streamoff end = 0;   // where the next run starts
        std::size_t lineNo = 0;   // the number of the line before `next`
        ScriptEvent ahead;        // its next event, while it is in the queue
    };

    // Reads run `index` up to its next event and queues it; a run that has
    // none left leaves the queue.
    void Advance(std::size_t index);
    void Stop(const std::string& error);
    // The queue's order: run `a` plays after run `b`.
    bool Later(std::size_t a, std::size_t b) const;

    std::unique_ptr<std::istream> in_;
    std::streamoff at_ = -1;  // where `in_` stands; -1 when not known
    std::vector<Run> runs_;
    // Runs with an event ahead, the earliest frame first, then the earliest
    // run (the lines of one frame keep their order).
    std::vector<std::size_t> queue_;
    std::string line_;
    std::string error_;
    bool usesJoystick_ = false;
};

}  // namespace platform::headless

/*
 * Plays a script from a seekable stream by merging its runs through a heap of run indexes. Open
 * checks the lines and records where the runs lie; Next takes the earliest run off the heap, and
 * Advance reads that run's following event and puts it back. All runs share one stream, so Advance
 * seeks whenever it stands elsewhere. A failure while playing ends in Stop, which empties
 * everything but the error.
 */
#include "platform/headless/script_stream.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace platform::headless {

ScriptStream::ScriptStream() = default;
ScriptStream::~ScriptStream() = default;

bool ScriptStream::Open(std::unique_ptr<std::istream> in, std::string* error) {
    // Drops the script before, so an Open that fails leaves nothing to play.
    Stop({});
    if (!in || !*in) {
        if (error) *error = "input script: cannot read it";
        return false;
    }
    std::streamoff pos = in->tellg();
    if (pos < 0) {
        if (error) *error = "input script: cannot go back in it";
        return false;
    }
    std::vector<Run> runs;
    bool joystick = false;
    std::size_t lineNo = 0;
    std::uint32_t last = 0;
    while (std::getline(*in, line_)) {
        const std::streamoff start = pos;
        // getline removes the newline, so it is added back unless the file ended first: "5 key 65
        // up" is 11 characters and moves `pos` by 12.
        pos += std::streamoff(line_.size()) + (in->eof() ? 0 : 1);
        ScriptEvent event;
        switch (ReadScriptLine(line_, ++lineNo, &event, error)) {
            case ScriptLine::Bad: return false;
            case ScriptLine::Blank: continue;
            case ScriptLine::Event: break;
        }
        if (event.kind == ScriptEvent::Kind::Joystick) joystick = true;
        // A line earlier than the one before it starts a run of its own.
        if (runs.empty() || event.frame < last) {
            if (!runs.empty()) runs.back().end = start;
            // Frames 1, 5, 3, 4 make two runs, 1-5 and 3-4. The line number is one less because
            // Advance adds one before it reads.
            runs.push_back({start, 0, lineNo - 1, {}});
        }
        last = event.frame;
    }
    if (in->bad()) {
        if (error) *error = "input script: reading stopped";
        return false;
    }
    if (!runs.empty()) runs.back().end = std::numeric_limits<std::streamoff>::max();
    in_ = std::move(in);
    runs_ = std::move(runs);
    usesJoystick_ = joystick;
    queue_.reserve(runs_.size());
    // Advance may call Stop, which empties `runs_`, so the size is asked again on each turn.
    for (std::size_t i = 0; i < runs_.size() && error_.empty(); ++i) Advance(i);
    return true;
}

bool ScriptStream::Next(std::uint32_t frame, ScriptEvent* event) {
    const auto later = [this](std::size_t a, std::size_t b) { return Later(a, b); };
    while (!queue_.empty()) {
        const std::size_t run = queue_.front();
        // A copy, because Advance overwrites the run's `ahead` or clears the runs altogether.
        const ScriptEvent ahead = runs_[run].ahead;
        if (ahead.frame > frame) return false;
        // The run must leave the heap before Advance changes the frame it is ordered by.
        std::pop_heap(queue_.begin(), queue_.end(), later);
        queue_.pop_back();
        Advance(run);
        if (ahead.frame == frame) {
            *event = ahead;
            return true;
        }
    }
    return false;
}

void ScriptStream::Advance(std::size_t index) {
    Run& run = runs_[index];
    while (run.next < run.end) {
        // A script of one run reads straight on here, with no seek between lines.
        if (at_ != run.next) {
            in_->clear();
            in_->seekg(run.next);
            if (!*in_) return Stop("input script: cannot go back in it");
            at_ = run.next;
        }
        // A file that got shorter while it played ends the run.
        if (!std::getline(*in_, line_)) {
            at_ = -1;
            return;
        }
        const bool newline = !in_->eof();
        run.next += std::streamoff(line_.size()) + (newline ? 1 : 0);
        // After a last line without a newline the stream is at its end, so the position is marked
        // unknown and the next read clears and seeks.
        at_ = newline ? run.next : -1;
        std::string error;
        ScriptEvent event;
        switch (ReadScriptLine(line_, ++run.lineNo, &event, &error)) {
            case ScriptLine::Bad: return Stop(error);
            case ScriptLine::Blank: continue;
            case ScriptLine::Event: break;
        }
        run.ahead = event;
        queue_.push_back(index);
        std::push_heap(queue_.begin(), queue_.end(), [this](std::size_t a, std::size_t b) { return Later(a, b); });
        return;
    }
}

bool ScriptStream::Later(std::size_t a, std::size_t b) const {
    const std::uint32_t fa = runs_[a].ahead.frame, fb = runs_[b].ahead.frame;
    // The heap functions keep the greatest element in front, so "later" counts as less and the
    // earliest run comes first.
    return fa != fb ? fa > fb : a > b;
}

void ScriptStream::Stop(const std::string& error) {
    error_ = error;
    in_.reset();
    at_ = -1;
    runs_.clear();
    queue_.clear();
    usesJoystick_ = false;
}

}  // namespace platform::headless

/*
 * Writes messages to standard error and limits how many appear. AdmitReport decides under one
 * mutex whether a key is new and whether the thread's current source has room left;
 * ReportErrorOnce prints only what it admits. ReportSource objects form a stack for each thread,
 * linked through outer_. ReportHeldBackMistakes turns the counts of what was held back into
 * messages.
 */
#include "platform/diagnostics.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>

#include "platform/text.h"

namespace platform {
namespace {

thread_local const ReportSource* innermostSource = nullptr;

// The mistakes of one file past those it shows: told apart by their keys'
// hashes (a hash shared by two keys counts them once), so that what is kept
// of them stays small however many there are.
struct SourceCount {
    int shown = 0;
    std::unordered_set<std::size_t> heldKeys;
    long long heldSinceTold = 0;
};

struct Reports {
    std::mutex mutex;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> reported;
    std::map<std::string, SourceCount, std::less<>> sources;
    // Lets ReportHeldBackMistakes return without taking the lock when nothing waits to be told.
    std::atomic<bool> anyHeld{false};
};

Reports& State() {
    static Reports reports;
    return reports;
}

}  // namespace

void ReportError(std::string_view sjisMessage) {
    const std::string text = SjisToUtf8(sjisMessage);
    std::fprintf(stderr, "morvel: %s\n", text.c_str());
    std::fflush(stderr);
}

ReportSource::ReportSource(std::string file) : file_(std::move(file)), outer_(innermostSource) {
    innermostSource = this;
}

// Sources must end in the reverse order of their making, on the thread that made them, or the
// restored pointer is wrong.
ReportSource::~ReportSource() { innermostSource = outer_; }

bool AdmitReport(std::string_view key) {
    Reports& state = State();
    std::lock_guard lock(state.mutex);
    if (state.reported.contains(key)) return false;
    if (const ReportSource* source = innermostSource) {
        SourceCount& count = state.sources[source->file_];
        if (count.shown >= kShownPerSource) {
            // A held key does not enter `reported`, so its repeats come here again, where the
            // failed insert keeps them from being counted twice.
            if (count.heldKeys.insert(std::hash<std::string_view>{}(key)).second) {
                ++count.heldSinceTold;
                state.anyHeld.store(true);
            }
            return false;
        }
        ++count.shown;
    }
    state.reported.emplace(key);
    return true;
}

bool ReportErrorOnce(std::string_view key, std::string_view sjisMessage) {
    if (!AdmitReport(key)) return false;
    ReportError(sjisMessage);
    return true;
}

void ReportHeldBackMistakes() {
    Reports& state = State();
    if (!state.anyHeld.load()) return;
    std::string told;
    {
        std::lock_guard lock(state.mutex);
        for (auto& [file, count] : state.sources) {
            if (count.heldSinceTold == 0) continue;
            told += file + ": " + std::to_string(count.heldSinceTold) + " more mistake" +
                    (count.heldSinceTold == 1 ? "" : "s") + " of this file not shown (the first " +
                    std::to_string(kShownPerSource) + " were)\n";
            // heldKeys is kept, so a mistake already told does not count again in a later summary.
            count.heldSinceTold = 0;
        }
        state.anyHeld.store(false);
    }
    // Printed after the lock is released, so slow output does not hold up other threads' reports;
    // each line gets its own ReportError call.
    std::size_t start = 0;
    for (std::size_t end; (end = told.find('\n', start)) != std::string::npos; start = end + 1)
        ReportError(std::string_view(told).substr(start, end - start));
}

}  // namespace platform

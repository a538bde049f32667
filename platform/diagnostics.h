#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// Writes a Shift-JIS message to standard error as UTF-8, one line.
void ReportError(std::string_view sjisMessage);

// Writes the message like ReportError the first time this key is reported in
// the run and drops it afterwards, so that a fault met again and again (a
// picture asked for on every screen) shows once. True when it was written.
//
// While a ReportSource stands on the thread, the message is a mistake of
// that content file: the first kShownPerSource new ones of a file are
// written, and those after it are only counted (each once), so that a file
// of a hundred thousand faulty lines does not bury everything else.
bool ReportErrorOnce(std::string_view key, std::string_view sjisMessage);

// Whether the message of this key is to be written now, decided and counted
// as ReportErrorOnce decides and counts it; the caller then writes it
// (ReportError).
bool AdmitReport(std::string_view key);

// ReportErrorOnce with the message made only when it is to be written: a
// mistake said before or held back costs its key alone, however long its
// message would be.
template <class MakeMessage>
requires std::is_invocable_r_v<std::string, MakeMessage&>
bool ReportErrorOnce(std::string_view key, MakeMessage&& makeMessage) {
    if (!AdmitReport(key)) return false;
    ReportError(makeMessage());
    return true;
}

// New mistakes of one file written before the rest are only counted.
inline constexpr int kShownPerSource = 100;

// The content file (its name as the game names it) whose mistakes are being
// reported on this thread, for as long as the object lives. An inner one
// stands for the outer until it ends.
class ReportSource {
public:
    explicit ReportSource(std::string file);
    ReportSource(const ReportSource&) = delete;
    ReportSource& operator=(const ReportSource&) = delete;
    ~ReportSource();

private:
    std::string file_;
    const ReportSource* outer_;

    friend bool AdmitReport(std::string_view);
};

// Says, once for each file, how many more mistakes of it were counted and
// not shown since the last time; called at the end of a scene and of the
// run. Nothing when there were none.
void ReportHeldBackMistakes();

}  // namespace platform

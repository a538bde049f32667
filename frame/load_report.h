#pragma once
// The one message for a picture or sound the game could not load: its name
// and why, on standard error, once per name for the whole run. The game then
// goes on without it as it would anyway.

#include <cstddef>
#include <cstdint>
#include <string>

// "picture" or "sound"; the name as the content gave it. The message also
// names who asked for it when a LoadAsker stands on this thread.
void ReportUnloadable(const char* kind, const std::string& name, const std::string& reason);

// Who asks for what is loaded while it lives ("cfg/bg_list.txt line 3"), on
// its own thread: a file that does not load is then said with the line that
// named it, so that the author knows which line to mend. Nested askers hide
// the outer one until they end.
class LoadAsker {
public:
    explicit LoadAsker(std::string who);
    LoadAsker(const LoadAsker&) = delete;
    LoadAsker& operator=(const LoadAsker&) = delete;
    ~LoadAsker();

    // The innermost asker of this thread; empty when none stands.
    static std::string Current();

private:
    std::string who_;
    const LoadAsker* outer_;
};

// " (its entry in the archive bg.dat)" for the data of a picture or sound
// read from an archive (CFile::GetArchive), nothing for a loose file: what a
// message that finds the data damaged adds, so that the author knows where
// the damage lies.
std::string InArchive(const std::string& archive);

// Why a text the game read cannot be used: its bytes are not Shift-JIS
// (`why`, from WhyNotShiftJis), named with the archive that held it.
std::string NotTextReason(const std::string& why, const std::string& archive);

// Why the bytes of a text the game read are no Shift-JIS text, as
// NotTextReason says it; for a text saved as UTF-16, that it is, and how to
// convert it (`rule`: "scenarios are Shift-JIS"). Empty when they are
// Shift-JIS text.
std::string NotShiftJisReason(const std::uint8_t* data, std::size_t size, const std::string& archive, const char* rule);

// The result codes of CFile::Read (and ReadVector): 0 read, else why not.
// -1 is a name that is empty.
enum class ReadResult : int {
    kDone = 0,
    kNotFound = 1,       // neither a file nor in an archive
    kNoSize = 2,         // its size cannot be told
    kTooLarge = 3,       // too large to load
    kDamaged = 4,        // cannot be read whole
    kNotClosed = 5,      // could not be closed
    kBadMemoryName = 6,  // "!..." that is not a valid memory file name
    kRefused = 7,        // a name that leads out of the game folder
};
constexpr int ReadCode(ReadResult r) { return static_cast<int>(r); }

// A read by CFile::Read that failed with `code`: said as ReportUnloadable
// says it, with ReadFailureReason, except a refused name (code 7), which the
// read itself has said, with the name as written and who asked for it.
void ReportUnread(const char* kind, const std::string& name, int code, const std::string& openError);

// Why CFile::Read failed, from its result code and, for a file not found,
// what stopped the loose file from opening (CFile::GetOpenError); for a
// refused name, why it was refused, and for a damaged archive entry, the
// archive (also GetOpenError).
std::string ReadFailureReason(int code, const std::string& openError = std::string());

// The format the bytes' signature shows ("PNG", "JPEG", "Ogg", ...), or empty
// when none of the formats the system knows begins so.
std::string SniffFormat(const std::uint8_t* data, std::size_t size);

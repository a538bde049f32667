/*
 * Turns failed loads into one-line messages and works out the wording of each reason. Callers
 * build a reason from a read code, from bytes that are not Shift-JIS, or from a fragment naming
 * the archive, and ReportUnloadable joins it with the name and the current asker. The askers form
 * a per-thread stack linked through the LoadAsker objects themselves, so they must end in the
 * reverse order of their creation.
 */
#include "frame/load_report.h"

#include <cstring>
#include <utility>

#include "frame/text_encoding.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

// Points at a living LoadAsker and owns nothing; each thread starts with none.
thread_local const LoadAsker* innermostAsker = nullptr;

}  // namespace

// The previous asker is saved in outer_ before the body replaces it, so the destructor can put it
// back.
LoadAsker::LoadAsker(std::string who) : who_(std::move(who)), outer_(innermostAsker) { innermostAsker = this; }

LoadAsker::~LoadAsker() { innermostAsker = outer_; }

std::string LoadAsker::Current() { return innermostAsker ? innermostAsker->who_ : std::string(); }

void ReportUnloadable(const char* kind, const std::string& name, const std::string& reason) {
    // A name relative to the game folder is shown as the content gives it; an
    // absolute one as the host spells it, not with a drive letter.
    const bool absolute = name.size() >= 2 && name[1] == ':';
    const std::string shown = absolute ? platform::Utf8ToSjis(platform::HostPath(name)) : name;
    const std::string asker = LoadAsker::Current();
    // The key is kind and name alone, as in "picture:a.bmp", so a later failure of the same name
    // with another reason or asker counts as the same message.
    platform::ReportErrorOnce(std::string(kind) + ":" + name,
                              std::string(kind) + " \"" + shown + "\" not loaded: " + reason +
                                  (asker.empty() ? std::string() : "; named by " + asker));
}

std::string InArchive(const std::string& archive) {
    return archive.empty() ? std::string() : " (its entry in the archive " + archive + ")";
}

std::string NotTextReason(const std::string& why, const std::string& archive) {
    if (archive.empty()) return "its bytes are not Shift-JIS text (" + why + "): damaged, or not a text";
    return "its entry in the archive " + archive + " is damaged: its bytes are not Shift-JIS text (" + why + ")";
}

std::string NotShiftJisReason(const std::uint8_t* data, std::size_t size, const std::string& archive,
                              const char* rule) {
    const std::string why = WhyNotShiftJis(data, size);
    // An empty answer means the bytes are valid Shift-JIS, and callers take it as no problem.
    if (why.empty()) return why;
    const std::string utf16 = Utf16Encoding(data, size);
    if (utf16.empty()) return NotTextReason(why, archive);
    return (archive.empty() ? std::string() : "its entry in the archive " + archive + ": ") +
           SavedAsUtf16Reason(utf16, rule);
}

void ReportUnread(const char* kind, const std::string& name, int code, const std::string& openError) {
    if (code != ReadCode(ReadResult::kRefused)) ReportUnloadable(kind, name, ReadFailureReason(code, openError));
}

std::string ReadFailureReason(int code, const std::string& openError) {
    switch (static_cast<ReadResult>(code)) {
        case ReadResult::kNotFound:
            // What openError holds depends on the code: here the system's reason, for kDamaged the
            // archive's name, for kRefused the cause of the refusal.
            if (!openError.empty()) return "the file cannot be opened (" + openError + ") and no archive holds it";
            return "not found, neither as a file nor in an archive";
        case ReadResult::kNoSize: return "its size cannot be told";
        case ReadResult::kTooLarge: return "too large to load";
        case ReadResult::kDamaged:
            if (!openError.empty()) return "its entry in the archive " + openError + " cannot be read whole (damaged)";
            return "the file cannot be read whole (damaged)";
        case ReadResult::kNotClosed: return "the file could not be closed";
        case ReadResult::kBadMemoryName: return "not a valid memory file name";
        case ReadResult::kRefused:
            return "refused: " + (openError.empty() ? std::string("its name leads out of the game folder") : openError);
        // Takes -1, the empty name, and also any code without a case above, kDone included.
        default: return "no name given";
    }
}

std::string SniffFormat(const std::uint8_t* data, std::size_t size) {
    auto starts = [&](const char* magic, std::size_t n, std::size_t at = 0) {
        // The size test comes first, so short data is never read past its end: "WAVE" at 8 needs
        // 12 bytes.
        return size >= at + n && std::memcmp(data + at, magic, n) == 0;
    };
    if (!data) return std::string();
    if (starts("\x89PNG\r\n\x1A\n", 8)) return "PNG";
    if (starts("\xFF\xD8\xFF", 3)) return "JPEG";
    if (starts("GIF8", 4)) return "GIF";
    if (starts("BM", 2)) return "BMP";
    if (starts("RIFF", 4) && starts("WAVE", 4, 8)) return "WAVE";
    if (starts("RIFF", 4) && starts("WEBP", 4, 8)) return "WebP";
    if (starts("OggS", 4)) return "Ogg";
    if (starts("MThd", 4)) return "MIDI";
    // Without an ID3 tag, a frame begins with eleven set bits: FF FB passes as FB & E0 is E0,
    // while FF D8 gives C0 and does not.
    if (starts("ID3", 3) || (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0)) return "MPEG audio";
    return std::string();
}

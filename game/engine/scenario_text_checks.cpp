// What a scenario's text holds that the reader takes otherwise than its
// author most likely meant, said when the scenario starts, each once with its
// line, whichever way its conditions read: a comment that a ">" inside ends
// before the "-->" meant to end it, a tab in the text (drawn as a box), and a
// tag written with full-width brackets (shown as text). The text is walked as
// the reader walks it: tags up to their ">", a head up to "</head>", a ruby
// as far as its reading runs, and blanks right before a tag or an entity
// going with it. A ruby's reading left open (no "</rb>" before the next tag)
// is said too.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "frame/string_scanner.h"
#include "game/engine/command_table.h"
#include "game/engine/command_tag.h"
#include "game/engine/markup_tags.h"
#include "game/engine/scenario_diagnostics.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "platform/diagnostics.h"

namespace {

// The lines of a file that hold one kind of slip are listed up to this many
// in its one message.
constexpr std::size_t kListedLines = 10;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the text at p begins with `word`, letters in either case.
bool StartsWith(const char* p, const char* word) {
    for (; *word != '\0'; ++word, ++p)
        if (*p == '\0' || CStringScanner::ToUpper(*p) != CStringScanner::ToUpper(*word)) return false;
    return true;
}

// The first of the exact bytes at or after p, or null. Byte by byte: the
// library's search may first measure the whole rest of the text, once for
// each tag of a long file.
const char* Find(const char* p, const char* bytes) {
    for (; *p != '\0'; ++p) {
        std::size_t n = 0;
        while (bytes[n] != '\0' && p[n] == bytes[n]) ++n;
        if (bytes[n] == '\0') return p;
    }
    return nullptr;
}

// Just past the next occurrence of the exact bytes, or the text's end.
const char* After(const char* p, const char* bytes) {
    const char* found = Find(p, bytes);
    if (found) return found + std::strlen(bytes);
    while (*p != '\0') ++p;
    return p;
}

// The Shift-JIS full-width forms the checks look for.
constexpr unsigned char kWideOpen[] = {0x81, 0x83};   // ＜
constexpr unsigned char kWideClose[] = {0x81, 0x84};  // ＞
constexpr unsigned char kWideSlash[] = {0x81, 0x5E};  // ／
constexpr unsigned char kWideBlank[] = {0x81, 0x40};  // the full-width blank

bool IsWide(const char* p, const unsigned char (&form)[2]) {
    return static_cast<unsigned char>(p[0]) == form[0] && static_cast<unsigned char>(p[1]) == form[1];
}

// The ASCII letter a full-width one (Ａ to Ｚ, ａ to ｚ) stands for, or 0.
char WideLetter(const char* p) {
    const auto lead = static_cast<unsigned char>(p[0]), trail = static_cast<unsigned char>(p[1]);
    if (lead != 0x82) return 0;
    if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + (trail - 0x60));
    if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + (trail - 0x81));
    return 0;
}

bool IsTagWord(const std::string& word) {
    if (word.empty()) return false;
    // The reader's own tags, then the script commands.
    if (markup::IsWord(word)) return true;
    for (const CommandForm& form : ScriptCommandTable())
        if (std::strlen(form.keyword) == word.size() && StartsWith(word.c_str(), form.keyword)) return true;
    return false;
}

// A tag written with a full-width "＜" at p: the word after it (ASCII or
// full-width letters, a "/" or "／" before it) is a tag's, a blank or the
// close follows the word, and a "＞" or ">" closes it on the line. The tag
// as written, or empty.
std::string WideTagAt(const char* p) {
    const char* q = p + 2;
    if (*q == '/')
        ++q;
    else if (q[0] != '\0' && IsWide(q, kWideSlash))
        q += 2;
    std::string word;
    for (;;) {
        if ((*q >= 'A' && *q <= 'Z') || (*q >= 'a' && *q <= 'z')) {
            word += *q++;
        } else if (q[0] != '\0' && WideLetter(q) != 0) {
            word += WideLetter(q);
            q += 2;
        } else {
            break;
        }
    }
    if (!IsTagWord(word)) return std::string();
    // The word ends at the close or at a blank before the tag's numbers.
    const bool closes = *q == '>' || (q[0] != '\0' && IsWide(q, kWideClose));
    if (!closes && *q != ' ' && !(q[0] != '\0' && IsWide(q, kWideBlank))) return std::string();
    // The rest of the tag up to its close, within the line.
    for (; *q != '\0' && *q != '\r' && *q != '\n'; ++q) {
        if (*q == '>') return std::string(p, q + 1);
        if (q[1] != '\0' && IsWide(q, kWideClose)) return std::string(p, q + 2);
        if (CStringScanner::IsLeadByte(static_cast<unsigned char>(*q)) && q[1] != '\0') ++q;
    }
    return std::string();
}

// The "-->" meant to end a comment that its first ">" (at close) ended
// instead: the first one after it, where no other comment opens before it;
// null when there is none (a comment such as "<!-- note >" is whole).
const char* MeantEnd(const char* close) {
    for (const char* p = close + 1; *p != '\0'; ++p) {
        if (p[0] == '<' && p[1] == '!') return nullptr;
        if (p[0] == '-' && p[1] == '-' && p[2] == '>') return p;
    }
    return nullptr;
}

class TextChecks {
public:
    explicit TextChecks(const CScenarioEngine& engine) : engine_(engine) {}

    void Walk(const char* p) {
        while (*p != '\0') {
            if (*p == '<') {
                p = Tag(p);
            } else if (IsBlank(*p)) {
                p = Blanks(p);
            } else if (CStringScanner::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
                if (IsWide(p, kWideOpen)) WideTag(p);
                p += 2;
            } else {
                ++p;
            }
        }
        ReportTabs();
    }

private:
    // A tag at p; where reading goes on after it.
    const char* Tag(const char* p) {
        if (StartsWith(p, "<!")) {
            const char* close = Find(p, ">");
            if (!close) return After(p, ">");
            Comment(p, close);
            return close + 1;
        }
        if (StartsWith(p, "<head>")) return After(p, "</head>");
        if (StartsWith(p, markup::FormOf(markup::Tag::kReading))) return Reading(p);
        return After(p + 1, ">");
    }

    // A ruby's tag at p and its reading: one left open is said.
    const char* Reading(const char* p) {
        const char* close = Find(p + 1, ">");
        if (!close) return After(p + 1, ">");
        const markup::Reading reading = markup::ReadingAt(close + 1);
        if (reading.leftOpen) scenario_report::ReportOpenReading(engine_, p, reading);
        return reading.end;
    }

    // A run of blanks at p: a tab in it is text, drawn, unless a tag or an
    // entity follows the run, which takes the blanks with it.
    const char* Blanks(const char* p) {
        const char* end = p;
        while (IsBlank(*end)) ++end;
        const bool taken =
            *end == '<' || StartsWith(end, "&lt;") || StartsWith(end, "&gt;") || StartsWith(end, "&amp;");
        if (!taken) {
            for (const char* t = p; t < end; ++t)
                if (*t == '\t') {
                    const std::size_t line = engine_.GetScenarioLine(t);
                    if (tabLines_.empty() || tabLines_.back() != line) tabLines_.push_back(line);
                    if (!firstTab_) firstTab_ = t;
                }
        }
        return end;
    }

    void Comment(const char* open, const char* close) {
        const std::string skipped(open, close);
        if (skipped.find("--") == std::string::npos || skipped.ends_with("--")) return;
        const char* meant = MeantEnd(close);
        if (!meant) return;
        const std::string between(close + 1, meant);
        const std::string at = script::WhereInScenario(engine_, open);
        const std::string written = scenario_report::WrittenTag(open);
        platform::ReportErrorOnce("comment:" + at + ":" + written, [&] {
            const bool tags = between.find('<') != std::string::npos;
            return at + ": " + written +
                   ": a comment ends at the first \">\" after its \"<!\", not at \"-->\": what follows, up to the "
                   "\"-->\" on line " +
                   std::to_string(engine_.GetScenarioLine(meant)) + ", shows as text" +
                   (tags ? " and its tags run" : "") + " (write no \">\" inside a comment)";
        });
    }

    void WideTag(const char* p) {
        const std::string written = WideTagAt(p);
        if (written.empty()) return;
        const std::string at = script::WhereInScenario(engine_, p);
        platform::ReportErrorOnce("wide tag:" + at + ":" + written, [&] {
            return at + ": " + written +
                   ": written with full-width brackets, so it shows as text and is no tag; a tag is written with "
                   "ASCII \"<\" and \">\"";
        });
    }

    void ReportTabs() const {
        if (!firstTab_) return;
        const std::string at = script::WhereInScenario(engine_, firstTab_);
        platform::ReportErrorOnce("tab:" + at, [&] {
            // "2", "2 and 4", "2, 4 and 9 more".
            std::vector<std::string> lines;
            for (std::size_t i = 1; i < tabLines_.size() && i <= kListedLines; ++i)
                lines.push_back(std::to_string(tabLines_[i]));
            if (tabLines_.size() > kListedLines + 1)
                lines.push_back(std::to_string(tabLines_.size() - kListedLines - 1) + " more");
            std::string more;
            for (std::size_t i = 0; i < lines.size(); ++i)
                more += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + lines[i];
            return at +
                   ": a tab in the text is drawn as a box (the font has no character for it): write blanks "
                   "instead, or remove it (a tab right before a tag goes with the tag)" +
                   (more.empty() ? std::string() : "; so are those on lines " + more);
        });
    }

    const CScenarioEngine& engine_;
    const char* firstTab_ = nullptr;
    std::vector<std::size_t> tabLines_;
};

}  // namespace

void scenario_report::ReportStrayText(const CScenarioEngine& engine) {
    const std::vector<char>& text = engine.GetScenarioText();
    if (text.empty()) return;
    TextChecks(engine).Walk(text.data());
}

namespace {

// Where the tag at p (its "<") is read past: comments, the head and rubies
// as the reader skips them.
const char* PastTag(const char* p) {
    if (StartsWith(p, "<!")) return After(p, ">");
    if (StartsWith(p, "<head>")) return After(p, "</head>");
    if (StartsWith(p, "<rb")) return After(p, "</rb>");
    return After(p + 1, ">");
}

// Whether the tag at p is one the reader takes itself before the script
// commands, of those whose words begin like a command's ("<Select n>" and
// "select"), or a closing tag.
bool IsMarkupLikeACommand(const char* p) { return p[1] == '/' || StartsWith(p, "<Select "); }

}  // namespace

void scenario_report::ReportCommandsAfterJump(const CScenarioEngine& engine) {
    const std::vector<char>& text = engine.GetScenarioText();
    if (text.empty()) return;
    // The "<goscene>" of the message read so far, null before one or after a
    // condition's tag (what follows may be read in its stead).
    const char* jump = nullptr;
    for (const char* p = text.data(); *p != '\0';) {
        if (*p != '<') {
            p += CStringScanner::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1;
            continue;
        }
        const char* tag = p;
        p = PastTag(p);
        if (StartsWith(tag, "<HR>") || StartsWith(tag, "<if ") || StartsWith(tag, "<else>") ||
            StartsWith(tag, "<endif>")) {
            jump = nullptr;
            continue;
        }
        if (StartsWith(tag, "<!") || IsMarkupLikeACommand(tag)) continue;
        CCommandTag command(tag + 1);
        const CommandForm* form = FindScriptCommand(command);
        if (!form) continue;
        if (form->command == ScriptCommand::kGoScene && !jump) {
            jump = tag;
            continue;
        }
        if (!jump) continue;
        const std::string at = script::WhereInScenario(engine, tag);
        const std::string written = WrittenTag(tag);
        platform::ReportErrorOnce("after jump:" + at + ":" + written, [&] {
            return at + ": " + written + ": it stands after " + WrittenTag(jump) + " (line " +
                   std::to_string(engine.GetScenarioLine(jump)) +
                   ") in one message, and the jump is taken there: the commands after it never run (write them "
                   "before the jump, or at the start of the scenario it goes to)";
        });
        // One message for each jump: the commands after the first are as
        // plain from it.
        jump = nullptr;
    }
}

std::string scenario_report::FontSizeOutsideSteps(const CScenarioEngine& engine, const char* begin, const char* end) {
    for (const char* p = begin; p && p < end && *p != '\0'; ++p) {
        if (!StartsWith(p, "<FONT")) continue;
        const char* close = Find(p, ">");
        if (!close || close > end) return std::string();
        for (const char* q = p; q < close; ++q) {
            if (!StartsWith(q, "size=")) continue;
            const char* digits = q + 5;
            if (*digits == '"') ++digits;
            const bool negative = *digits == '-';
            if (*digits == '-' || *digits == '+') ++digits;
            long long n = 0;
            const char* first = digits;
            while (*digits >= '0' && *digits <= '9' && digits - first < 12) n = n * 10 + (*digits++ - '0');
            if (digits == first || n <= 4) break;
            const std::string times = std::to_string(n);
            return WrittenTag(p) + " on line " + std::to_string(engine.GetScenarioLine(p)) +
                   " is no size step: steps run from -4 to 4, and any other number multiplies the base size, so \"" +
                   (negative ? "-" : "") + times + "\" draws it " + times + " times as large (write a step from -4 " +
                   "to 4)";
        }
    }
    return std::string();
}

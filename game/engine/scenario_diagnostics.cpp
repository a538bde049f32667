#include "game/engine/scenario_diagnostics.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "frame/file.h"
#include "frame/string_scanner.h"
#include "game/engine/command_table.h"
#include "game/engine/command_tag.h"
#include "game/engine/html_text.h"
#include "game/engine/markup_tags.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace {

// A tag is shown up to its ">" but not longer than this: a "<" that never
// closes would otherwise show the rest of its line.
constexpr std::size_t kShownTagBytes = 80;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Upper(std::string word) {
    for (char& c : word) c = CStringScanner::ToUpper(c);
    return word;
}

bool InText(const CScenarioEngine& e, const char* at) {
    const std::vector<char>& text = e.GetScenarioText();
    return at && !text.empty() && at >= text.data() && at < text.data() + text.size();
}

std::string FileName(const CScenarioEngine& e) {
    return e.GetScenarioPath().empty() ? std::string("scenario") : e.GetScenarioPath();
}

}  // namespace

std::string scenario_report::WrittenTag(const char* open) {
    std::string shown;
    const char* p = open;
    while (*p != '\0' && *p != '\r' && *p != '\n') {
        const std::size_t width = CStringScanner::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1;
        if (shown.size() + width > kShownTagBytes) return shown + "...";
        shown.append(p, width);
        if (*p == '>') break;
        p += width;
    }
    return shown;
}

namespace {

using scenario_report::WrittenTag;

// The "<" that begins the tag in which reading stopped: the nearest one
// before the stop with no ">" between, or null.
const char* TagOpen(const CScenarioEngine& e, const char* stop) {
    const char* begin = e.GetScenarioText().data();
    if (*stop == '<') return stop;
    for (const char* p = stop; p > begin;) {
        --p;
        if (*p == '>') return nullptr;
        if (*p == '<') return p;
    }
    return nullptr;
}

// The first word of a tag after its "<", as written.
std::string TagWord(const char* afterOpen) {
    const char* p = afterOpen;
    while (IsBlank(*p)) ++p;
    const char* begin = p;
    while (*p != '\0' && !IsBlank(*p) && *p != '>' && *p != ',') ++p;
    return std::string(begin, p);
}

// A "<" that no tag's word follows (a blank, a digit, a character): one
// meant as the character "<" in the text.
bool IsLoneOpen(const char* afterOpen) {
    const char c = *afterOpen;
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!');
}

const char* const kWriteLessThan = "write &lt; for the character \"<\"";

// The attributes a tag with attributes reads, and how their values are
// written.
struct Attribute {
    const char* tag;
    const char* name;
    const char* form;
};
constexpr Attribute kAttributes[] = {
    {"FONT", "size", "a step from \"-4\" to \"4\" in double quotes"},
    {"FONT", "color", "\"#RRGGBB\""},
    {"FONT", "face", "\"ＭＳ ゴシック\", \"ＭＳ Ｐゴシック\", \"ＭＳ 明朝\", \"ＭＳ Ｐ明朝\" or \"\""},
    {"P", "align", "\"left\", \"center\" or \"right\""},
};

const Attribute* FindAttribute(const std::string& tag, const std::string& name) {
    for (const Attribute& a : kAttributes)
        if (tag == a.tag && Upper(name) == Upper(a.name)) return &a;
    return nullptr;
}

// What is wrong with the tag opened at open, read up to stop.
std::string WhatIsWrong(const char* open, const char* stop) {
    const std::string tag = Upper(TagWord(open + 1));
    const bool hasAttributes = tag == "FONT" || tag == "P";
    // An attribute name where reading stopped.
    const char* p = stop;
    while (IsBlank(*p)) ++p;
    const char* nameEnd = p;
    while (IsNameByte(*nameEnd)) ++nameEnd;
    const char* afterName = nameEnd;
    while (IsBlank(*afterName)) ++afterName;
    if (hasAttributes && nameEnd > p && *afterName == '=') {
        const std::string name(p, nameEnd);
        if (const Attribute* a = FindAttribute(tag, name))
            return "the value of " + name + " cannot be read (" + a->name + " takes " + a->form + ")";
        return "unknown attribute " + name;
    }
    // A value that could not be read: reading stopped after "name=" and
    // before the value's closing quote.
    const char* equals = stop;
    while (equals > open && *equals != '=') --equals;
    if (hasAttributes && *equals == '=' && std::count(equals, stop, '"') < 2) {
        const char* nameStop = equals;
        while (nameStop > open && IsBlank(nameStop[-1])) --nameStop;
        const char* nameBegin = nameStop;
        while (nameBegin > open && IsNameByte(nameBegin[-1])) --nameBegin;
        const std::string name(nameBegin, nameStop);
        if (const Attribute* a = FindAttribute(tag, name))
            return "the value of " + name + " cannot be read (" + a->name + " takes " + a->form + ")";
    }
    // A head is skipped up to its exact, lower-case end.
    if (tag == "HEAD") return "it has no </head> before the end of the file";
    const std::string written = WrittenTag(open);
    if (written.empty() || written.back() != '>') {
        if (IsLoneOpen(open + 1))
            return std::string("a \"<\" in the text begins a tag, and this one has no closing > (") + kWriteLessThan +
                   ")";
        return "it has no closing >";
    }
    return "it cannot be read from \"" + WrittenTag(stop) + "\" on";
}

// The script commands among a message's tags (each as written): what does
// not run when the message is not shown.
std::vector<std::string> CommandsOf(const std::vector<const char*>& tags) {
    std::vector<std::string> commands;
    for (const char* afterOpen : tags) {
        CCommandTag command(afterOpen);
        if (FindScriptCommand(command)) commands.push_back(WrittenTag(afterOpen - 1));
    }
    return commands;
}

// An "<HR>" in either case at p (p stops short at the text's end).
bool IsHrAt(const char* p) {
    for (const char* hr = "<HR>"; *hr != '\0'; ++hr, ++p)
        if (*p == '\0' || CStringScanner::ToUpper(*p) != *hr) return false;
    return true;
}

// The script commands written after `from` (inside or after a tag that
// cannot be read) up to the message's "<HR>" or the end of the text.
std::vector<std::string> CommandsAfter(const char* from) {
    std::vector<const char*> tags;
    const char* p = std::strchr(from, '>');
    while (p && *p != '\0') {
        p = std::strchr(p, '<');
        if (!p) break;
        if (IsHrAt(p)) break;
        tags.push_back(p + 1);
        p = std::strchr(p, '>');
    }
    return CommandsOf(tags);
}

// "<a>", "<a> and <b>", "<a>, <b> and <c>".
std::string Listed(const std::vector<std::string>& items) {
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    return list;
}

// " does not run" for one command, " do not run" for more.
const char* DoNotRun(std::size_t commands) { return commands == 1 ? " does not run" : " do not run"; }

// The first byte of text (outside tags, not blank) from `from` on, or null.
const char* FirstText(const char* from) {
    for (const char* p = from; p && *p != '\0'; ++p) {
        if (*p == '<') {
            p = std::strchr(p, '>');
            if (!p) return nullptr;
        } else if (!IsBlank(*p)) {
            return p;
        }
    }
    return nullptr;
}

// The last message of the file has no "<HR>": the reading stopped on the
// text's own end. Said with its first command (the one the author most
// likely meant to run: a jump, a choice) or, without one, its text.
void ReportMessageWithoutEnd(const CScenarioEngine& engine, const CHtmlText& text,
                             const std::vector<std::string>& commands) {
    const char* firstText = FirstText(text.committed.cursor);
    const char* firstCommand = nullptr;
    for (const char* afterOpen : text.commandTags) {
        CCommandTag command(afterOpen);
        if (FindScriptCommand(command)) {
            firstCommand = afterOpen - 1;
            break;
        }
    }
    if (!firstText && !firstCommand) return;
    const std::string at = script::WhereInScenario(engine, firstCommand ? firstCommand : firstText);
    std::string effects;
    if (firstText) effects = "its text is not shown, ";
    if (!commands.empty()) effects += Listed(commands) + DoNotRun(commands.size()) + ", ";
    platform::ReportErrorOnce("no end:" + at, at + ": the file ends without the <HR> that ends this message: " +
                                                  effects + "and the story ends here (end the message with <HR>)");
}

// A ruby as written: its tag and its reading with the "</rb>" that ends
// it, within the line and 16 bytes of reading; a reading left open, up to
// its character.
std::string RubyAsWritten(const char* tag) {
    std::string written = WrittenTag(tag);
    if (written.empty() || written.back() != '>') return written;
    const char* p = tag + written.size();
    const markup::Reading reading = markup::ReadingAt(p);
    const char* close = reading.leftOpen ? reading.end : reading.end - std::strlen(markup::kReadingEnd);
    std::string inner;
    while (p < close && *p != '\r' && *p != '\n' && inner.size() < 16) {
        const bool pair = CStringScanner::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0';
        inner.append(p, pair ? 2 : 1);
        p += pair ? 2 : 1;
    }
    if (p < close) return written + inner + "...";
    return written + inner + std::string(close, reading.end);
}

// Whether a number as written is past the 32-bit range the reader wraps in.
bool PastIntRange(const std::string& number) {
    std::size_t i = number.empty() || (number[0] != '-' && number[0] != '+') ? 0 : 1;
    const bool negative = i == 1 && number[0] == '-';
    while (i + 1 < number.size() && number[i] == '0') ++i;
    const std::string digits = number.substr(i);
    if (digits.size() > 10) return true;
    if (digits.size() < 10) return false;
    return digits > (negative ? "2147483648" : "2147483647");
}

// Why the text where a number should stand is none, as a phrase.
std::string NoNumber(const std::string& text) {
    const auto starts = [&](const char* sjis) { return text.rfind(sjis, 0) == 0; };
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    std::string why;
    if (starts("\x81\x40")) {
        why = ": it begins with a full-width blank (write an ASCII blank before a number)";
    } else if ((byte(0) == 0x82 && byte(1) >= 0x4F && byte(1) <= 0x58) || starts("\x81\x7C")) {
        why = ": it is written in full-width characters (write numbers with the digits 0 to 9)";
    }
    return "\"" + text + "\" cannot be read as a number" + why;
}

// The condition tag at p ("<if ", "<else>", "<endif>" in either case, as
// the reader matches them), or kNone.
enum class Condition { kNone, kIf, kElse, kEndif };

Condition ConditionAt(const char* p) {
    const auto is = [p](const char* tag) {
        for (std::size_t i = 0; tag[i] != '\0'; ++i)
            if (p[i] == '\0' || CStringScanner::ToUpper(p[i]) != CStringScanner::ToUpper(tag[i])) return false;
        return true;
    };
    if (is(markup::FormOf(markup::Tag::kIf))) return Condition::kIf;
    if (is(markup::FormOf(markup::Tag::kElse))) return Condition::kElse;
    if (is(markup::FormOf(markup::Tag::kEndif))) return Condition::kEndif;
    return Condition::kNone;
}

// "game variable n" of the "<if n>" at p, as written; "its variable" when
// no digits follow the tag's word.
std::string VariableOf(const char* p) {
    const char* q = p + std::strlen(markup::FormOf(markup::Tag::kIf));
    while (IsBlank(*q)) ++q;
    const char* digits = q;
    while (*q >= '0' && *q <= '9') ++q;
    return q == digits ? std::string("its variable") : "game variable " + std::string(digits, q);
}

// The line of a place in the scenario, as a number.
std::string LineOf(const CScenarioEngine& e, const char* at) {
    const std::string where = script::WhereInScenario(e, at);
    return where.substr(where.rfind(':') + 1);
}

// What a command read short of its numbers (`read`: whether it runs) or
// with its keyword running on into `rest` did.
std::string WhatWasNotRead(const CommandForm& form, const CommandArgs& args, const std::string& rest, bool wordGoesOn,
                           bool read) {
    const int needed = form.required;
    const auto given = static_cast<int>(std::count(args.given.begin(), args.given.begin() + needed, true));
    const std::string command = std::string("<") + form.keyword + (*form.arguments ? " " : "") + form.arguments + ">";
    std::string what;
    if (wordGoesOn) {
        what = std::string("the word goes on past the command's keyword: read as <") + form.keyword + "> with \"" +
               rest + "\" after it, from which ";
        const bool takesNumbers = form.required + form.optional > 0;
        if (!read)
            what += "its numbers cannot be read; the command is ignored";
        else if (takesNumbers)
            what += "no number is read; it runs as " + std::string("<") + form.keyword + "> without numbers";
        else
            what += "nothing is read; it runs as <" + std::string(form.keyword) + ">";
    } else {
        what = "too few numbers for " + command + ": " +
               (needed == 1 ? std::string("its number is missing")
                : given == 0
                    ? "none of its " + std::to_string(needed) + " numbers is given"
                    : "only " + std::to_string(given) + " of its " + std::to_string(needed) + " numbers are given") +
               (args.unreadable.empty() ? std::string() : " (" + NoNumber(args.unreadable) + ")") +
               "; the command is ignored";
    }
    if (!read && form.missingEndsPass) what += ", and so are the commands after it in its message";
    return what;
}

// A tag that is no command and that begins with a lone "<" or runs over
// the "<" of another tag to that tag's ">": said once for its place, with
// the tag it took and, where that was the "<HR>", that the message runs on.
// False for any other tag.
bool ReportSwallowingTag(const CScenarioEngine& engine, const char* afterOpen) {
    const std::string bytes = CCommandTag(afterOpen).GetText();
    const std::size_t inner = bytes.rfind('<');
    const bool lone = IsLoneOpen(afterOpen);
    if (!lone && inner == std::string::npos) return false;
    const std::string at = script::WhereInScenario(engine, afterOpen - 1);
    platform::ReportErrorOnce("swallowing tag:" + at, [&] {
        std::string what = lone ? "a \"<\" in the text begins a tag: this one runs to the next \">\" and is not shown"
                                : "not a command of the game, and it has no \">\" before the \"<\" of the tag after "
                                  "it: it runs to that tag's \">\" and does nothing";
        if (inner != std::string::npos) {
            const std::string taken = bytes.substr(inner) + ">";
            what += ", and " + taken + " went with it";
            if (Upper(taken) == "<HR>") what += ", so the message does not end there: it runs on into the next";
        }
        if (lone) what += std::string(" (") + kWriteLessThan + ")";
        return at + ": " + WrittenTag(afterOpen - 1) + ": " + what;
    });
    return true;
}

}  // namespace

std::string scenario_report::TagPlace(const CScenarioEngine& engine, const char* afterOpen) {
    if (!afterOpen) return FileName(engine);
    return script::WhereInScenario(engine, afterOpen - 1) + " (" + WrittenTag(afterOpen - 1) + ")";
}

void scenario_report::ReportTextEnd(const CScenarioEngine& engine, int token, const CHtmlText& text) {
    const char* stop = text.working.cursor;
    // A stop outside the loaded text is a page replayed from a copy, told
    // when it was read.
    if ((token != CHtmlText::kEndOfText && token != CHtmlText::kUnclosedIf) || !stop || !InText(engine, stop)) return;
    // An "<if>" or "<else>" without its "<endif>" leaves the reading on its
    // own "<".
    const char* open = TagOpen(engine, stop);
    // A tag left open is read as a command tag up to the end of the text:
    // it is the tag said, not one of the message's commands.
    std::vector<const char*> tags = text.commandTags;
    if (open) std::erase(tags, open + 1);
    std::vector<std::string> commands = CommandsOf(tags);
    if (*stop == '\0' && !open) {
        ReportMessageWithoutEnd(engine, text, commands);
        return;
    }
    for (std::string& c : CommandsAfter(open ? open + 1 : stop)) commands.push_back(std::move(c));
    const std::string tag = WrittenTag(open ? open : stop);
    std::string what = open ? WhatIsWrong(open, stop) : "it cannot be read";
    if (token == CHtmlText::kUnclosedIf)
        what = Upper(TagWord(stop + 1)) == "ELSE" ? "its <if> has no <endif> before the end of the file"
                                                  : "it has no <endif> before the end of the file";
    const std::string at = script::WhereInScenario(engine, open ? open : stop);
    std::string notRun;
    if (!commands.empty()) notRun = "; " + Listed(commands) + " of its message" + DoNotRun(commands.size());
    platform::ReportErrorOnce(
        "text end:" + at + ":" + tag,
        at + ": " + tag + ": " + what + "; the text ends at this tag, so the story ends here" + notRun);
}

void scenario_report::ReportUnknownCommands(const CScenarioEngine& engine, const std::vector<const char*>& tags) {
    for (const char* afterOpen : tags) {
        CCommandTag command(afterOpen);
        if (FindScriptCommand(command)) continue;
        // The cases and the end of a select block are read by the block.
        CCommandTag inBlock(afterOpen);
        if (inBlock.IsMatch("case")) continue;
        CCommandTag blockEnd(afterOpen);
        if (blockEnd.IsMatch("/select")) continue;
        if (ReportSwallowingTag(engine, afterOpen)) continue;
        const std::string keyword = Upper(TagWord(afterOpen));
        platform::ReportErrorOnce("not a command:" + FileName(engine) + ":" + keyword, [&] {
            return script::WhereInScenario(engine, afterOpen - 1) + ": " + WrittenTag(afterOpen - 1) +
                   ": not a command of the game; it does nothing (docs/content.md lists the commands)";
        });
    }
}

void scenario_report::ReportCommandReading(const CScenarioEngine& engine, const char* afterOpen,
                                           const CommandForm& form, const CommandArgs& args, bool read) {
    CCommandTag tag(afterOpen);
    if (FindScriptCommand(tag) != &form) return;
    const std::string& bytes = tag.GetText();
    const std::string rest = bytes.substr(tag.GetOffset());
    // A letter right after the keyword: the author wrote another word.
    const bool wordGoesOn = !rest.empty() && (std::isalpha(static_cast<unsigned char>(rest[0])) || rest[0] == '_');
    bool pastRange = false;
    for (int i = 0; i < CommandArgs::kMaxNumbers; ++i)
        pastRange |= args.given[static_cast<std::size_t>(i)] && PastIntRange(args.written[static_cast<std::size_t>(i)]);
    if (!wordGoesOn && read && !pastRange && args.unreadable.empty()) return;
    const std::string at = script::WhereInScenario(engine, afterOpen - 1);
    const std::string written = WrittenTag(afterOpen - 1);
    for (int i = 0; i < CommandArgs::kMaxNumbers; ++i) {
        const std::string& number = args.written[static_cast<std::size_t>(i)];
        if (!args.given[static_cast<std::size_t>(i)] || !PastIntRange(number)) continue;
        platform::ReportErrorOnce("command number:" + at + ":" + written + ":" + number, [&] {
            return at + ": " + written + ": " + number +
                   " is past the numbers a command reads (-2147483648 to 2147483647); it is read as " +
                   std::to_string(args.n[static_cast<std::size_t>(i)]);
        });
    }
    if (!wordGoesOn && read) {
        // An optional number that is there but cannot be read.
        if (!args.unreadable.empty())
            platform::ReportErrorOnce("command reading:" + at + ":" + written, [&] {
                return at + ": " + written + ": " + NoNumber(args.unreadable) +
                       "; the command runs without that number and those after it";
            });
        return;
    }
    platform::ReportErrorOnce("command reading:" + at + ":" + written, [&] {
        return at + ": " + written + ": " + WhatWasNotRead(form, args, rest, wordGoesOn, read);
    });
}

void scenario_report::ReportCaseReading(const CScenarioEngine& engine, const char* afterOpen,
                                        const std::string& unreadable) {
    const std::string at = script::WhereInScenario(engine, afterOpen - 1);
    const std::string written = WrittenTag(afterOpen - 1);
    platform::ReportErrorOnce("case reading:" + at + ":" + written, [&] {
        const std::string what = unreadable.empty() ? "a number of <case N,name,F,V> is missing" : NoNumber(unreadable);
        return at + ": " + written + ": " + what + "; the block ends before this <case>";
    });
}

void scenario_report::ReportJumpToItself(const CScenarioEngine& engine, const char* afterOpen, const std::string& name,
                                         bool firstMessage) {
    if (!firstMessage || Upper("scenario/" + name + ".html") != Upper(engine.GetScenarioPath())) return;
    const std::string at = script::WhereInScenario(engine, afterOpen - 1);
    platform::ReportErrorOnce("jump to itself:" + at, [&] {
        return at + ": " + WrittenTag(afterOpen - 1) +
               ": a jump to this scenario from its first message starts it again at this message, which jumps "
               "again, without end: the story goes no further (jump from a later message, or to another scenario)";
    });
}

void scenario_report::ReportCaseTwins(const std::string& path, const std::string& askedBy) {
    const std::vector<std::string> twins = platform::CaseTwins(CFile::GetFullPath(path));
    if (twins.size() < 2) return;
    const std::vector<std::string> others(twins.begin() + 1, twins.end());
    platform::ReportErrorOnce("case twins:" + path, [&] {
        return "scenario \"" + path + "\": no file is spelled so; " + twins.front() + " was read, and " +
               Listed(others) + (others.size() == 1 ? " differs" : " differ") + " from it by case only" + askedBy +
               " (spell the name as the file meant is spelled)";
    });
}

void scenario_report::ReportOpenReading(const CScenarioEngine& engine, const char* tag,
                                        const markup::Reading& reading) {
    if (!InText(engine, tag)) return;
    const std::string at = script::WhereInScenario(engine, tag);
    const std::string written = RubyAsWritten(tag);
    platform::ReportErrorOnce("open reading:" + at + ":" + written, [&] {
        const std::string reached = *reading.runsInto == '\0' ? "the end of the file" : WrittenTag(reading.runsInto);
        const std::string drawn = reading.character ? "\"" + std::string(reading.character, reading.end) +
                                                          "\" is its ruby, and the text goes on after it"
                                                    : std::string("it is empty: no ruby is drawn");
        return at + ": " + written + ": the reading is left open: no </rb> ends it before " + reached + ", so " +
               drawn + " (end each reading with </rb>)";
    });
}

void scenario_report::ReportRubies(const CScenarioEngine& engine, const CHtmlText& text) {
    const std::vector<RubyEntry>& rubies = text.rubyEntries;
    // `what` makes what is wrong, only for a report that is written.
    const auto say = [&](const RubyEntry& ruby, const char* kind, const auto& what) {
        if (!InText(engine, ruby.tag)) return;
        const std::string at = script::WhereInScenario(engine, ruby.tag);
        const std::string written = RubyAsWritten(ruby.tag);
        platform::ReportErrorOnce(std::string("ruby:") + kind + ":" + at + ":" + written,
                                  [&] { return at + ": " + written + ": " + what(); });
    };
    // The first ruby at each character and x.
    std::map<std::pair<int, std::int64_t>, std::size_t> firstAt;
    for (std::size_t i = 0; i < rubies.size(); ++i) {
        const RubyEntry& ruby = rubies[i];
        if (ruby.moreCharacters)
            say(ruby, "more", [&] {
                return "a ruby is one character: only \"" + CHtmlText::CharacterText(ruby.code) +
                       "\" is drawn (write one <rb x> for each character, x pixels from the left of the character "
                       "below)";
            });
        if (ruby.glyphIndex < 1) {
            say(ruby, "none before", [] {
                return std::string(
                    "a ruby stands over the character before it, and this message has none before it; it is not "
                    "drawn");
            });
            continue;
        }
        // Its character is on the page: where it stands against it.
        if (static_cast<std::size_t>(ruby.glyphIndex) <= text.glyphBoxes.size()) {
            if (ruby.offGlyph)
                say(ruby, "off", [&] {
                    return "it stands off the character before the tag: x counts from that character's left edge, "
                           "and the rubies of one reading stand in a row over it, " +
                           std::to_string(text.rubySize) + " pixels apart";
                });
            else if (ruby.left < 0)
                say(ruby, "cut", [&] {
                    return "it begins " + std::to_string(-std::int64_t{ruby.left}) +
                           " pixels left of the text's left edge and is cut off there";
                });
        }
        // The first ruby before on the same character less than a ruby's
        // width away: of those before at each x the first is kept, and the
        // x that near are few, however many rubies the message has.
        const std::int64_t x = ruby.xOffset;
        const auto near = firstAt.lower_bound({ruby.glyphIndex, x - text.rubySize + 1});
        const auto far = firstAt.lower_bound({ruby.glyphIndex, x + text.rubySize});
        std::size_t first = i;
        for (auto at = near; at != far; ++at) first = std::min(first, at->second);
        firstAt.try_emplace({ruby.glyphIndex, x}, i);
        if (first == i) continue;
        const RubyEntry& before = rubies[first];
        say(ruby, "over", [&] {
            return "it is drawn over " + RubyAsWritten(before.tag) +
                   " on the same character, which is not seen (a ruby character is " + std::to_string(text.rubySize) +
                   " pixels across: give each its own x, that many apart)";
        });
    }
}

void scenario_report::ReportConditionMistakes(const CScenarioEngine& engine) {
    const std::vector<char>& text = engine.GetScenarioText();
    if (text.empty()) return;
    struct Open {
        const char* tag;
        const char* elseTag = nullptr;
        // The last "<if>" directly inside it that an "<endif>" closed, and
        // that "<endif>".
        const char* innerIf = nullptr;
        const char* innerEndif = nullptr;
    };
    std::vector<Open> open;
    const auto say = [&](const char* at, const std::string& what) {
        const std::string where = script::WhereInScenario(engine, at);
        const std::string tag = WrittenTag(at);
        platform::ReportErrorOnce("condition:" + where + ":" + tag, where + ": " + tag + ": " + what);
    };
    for (const char* p = text.data(); *p != '\0'; ++p) {
        if (*p != '<') continue;
        switch (ConditionAt(p)) {
            case Condition::kNone: break;
            case Condition::kIf: open.push_back({p}); break;
            case Condition::kElse:
                if (open.empty()) {
                    say(p, "no <if> is open before it: the words after it are skipped up to the next <endif>");
                    // That <endif> ends its skipping.
                    open.push_back({p, p});
                } else if (open.back().elseTag == open.back().tag) {
                    // Inside the skipping of an <else> without its <if>.
                } else if (open.back().elseTag) {
                    say(p, "a second <else> of " + WrittenTag(open.back().tag) + " (line " +
                               LineOf(engine, open.back().tag) +
                               "): the words after it up to the <endif> are "
                               "never shown (an <if> has one <else>; is an <endif> missing before it?)");
                } else {
                    open.back().elseTag = p;
                }
                break;
            case Condition::kEndif:
                if (open.empty()) {
                    say(p, "no <if> is open before it; it ends none");
                    break;
                }
                const char* closed = open.back().tag;
                open.pop_back();
                if (!open.empty()) {
                    open.back().innerIf = closed;
                    open.back().innerEndif = p;
                }
                break;
        }
    }
    // An "<if>" left open around an "<if>" that took the last "<endif>"
    // inside it: one of the two lacks its "<endif>".
    for (const Open& o : open) {
        if (!o.innerIf) continue;
        say(o.innerIf, "it takes the <endif> on line " + LineOf(engine, o.innerEndif) + ", and " + WrittenTag(o.tag) +
                           " around it (line " + LineOf(engine, o.tag) +
                           ") has none before the end of the file: if that <endif> was meant for " + WrittenTag(o.tag) +
                           ", this <if> lacks its own and holds the words after it up to there");
    }
    // Any other "<if>" left open: which way it reads decides where the
    // reader meets the end of the file, so it is said here for both. (An
    // "<else>" with no "<if>" was said where it stands.)
    for (const Open& o : open) {
        if (o.innerIf || o.elseTag == o.tag) continue;
        const std::string variable = VariableOf(o.tag);
        std::string what = "no <endif> ends it before the end of the file: ";
        if (o.elseTag)
            what += "while " + variable + " is not 0, the text ends at its <else> (line " + LineOf(engine, o.elseTag) +
                    ") and the story ends there; while it is 0, the words after that <else> run on to the end of "
                    "the file";
        else
            what += "while " + variable +
                    " is 0, the text ends at it and the story ends there; while it is not 0, the words after it "
                    "run on to the end of the file";
        say(o.tag, what + " (end it with <endif>)");
    }
}

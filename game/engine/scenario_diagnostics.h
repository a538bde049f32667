#pragma once
// What the engine tells the author about a scenario's text, each on standard
// error through the one report function and each once however often the
// game reads the place again: a tag that ends the text because it cannot be
// read, a tag no command of the game reads, and the place (file and line)
// of a tag, for the messages that name who asked for a file.

#include <string>
#include <vector>

class CHtmlText;
class CScenarioEngine;
struct CommandArgs;
struct CommandForm;
namespace markup {
struct Reading;
}

namespace scenario_report {

// What a scenario in another encoding is told it breaks.
inline constexpr const char* kEncodingRule = "scenarios are Shift-JIS";

// The tag as written from its "<" at open: up to and with its ">", within
// its line and 80 bytes, whole double-byte characters only.
std::string WrittenTag(const char* open);

// "scenario/a.html:12 (<goscene b>)": the scenario, the line and the
// tag as written, for the tag whose "<" stands just before afterOpen.
std::string TagPlace(const CScenarioEngine& engine, const char* afterOpen);

// The laying out of the message stopped with the token result (3: a tag that
// cannot be read, or the end of the text; 4: an "<if>" or "<else>" without
// its "<endif>"), the reading where it stopped. The author is told the
// place, the tag as written and what is wrong with it, the commands of the
// message that do not run, and that the story ends there. The end of the
// text after the last "<HR>" is the text's own end and says nothing; a last
// message without its "<HR>" is said, with its first command or its text.
void ReportTextEnd(const CScenarioEngine& engine, int token, const CHtmlText& text);

// Says every tag of a message that no command of the game reads, each
// keyword once per scenario, as "not a command of the game".
void ReportUnknownCommands(const CScenarioEngine& engine, const std::vector<const char*>& tags);

// A tag read as the command `form` whose word goes on past the command's
// keyword ("<SEPLAYS 5>" is read as SEPLAY), or that lacks a number the
// command needs (`read` false; `args` holds what was read): said once for
// its place, with the tag as written and what the game did instead.
void ReportCommandReading(const CScenarioEngine& engine, const char* afterOpen, const CommandForm& form,
                          const CommandArgs& args, bool read);

// A "case" of a select block whose number is missing or cannot be read
// (`unreadable`, what stands there; empty when the tag ends first): the
// block ends before it. Said once for its place, with why.
void ReportCaseReading(const CScenarioEngine& engine, const char* afterOpen, const std::string& unreadable);

// The conditions of the loaded scenario that do not pair as the author most
// likely meant, as the reader pairs them (an "<if" takes the first
// "<endif>" after it that no "<if" inside it took): a second "<else>" of
// one "<if>" (what follows it is never shown), an "<else>" or "<endif>" with
// no "<if>" open, an "<if>" left open at the end of the file around an
// "<if>" that took the "<endif>" meant for it, and any other "<if>" left
// open at the end of the file (which way it reads decides whether the text
// ends at it or runs on to the end). Each said once, with its line, whatever
// the game variables are.
void ReportConditionMistakes(const CScenarioEngine& engine);

// What the loaded scenario's text holds that the reader takes otherwise
// than its author most likely meant, whichever way its conditions read, each
// said once with its line: a comment ended by a ">" inside it before the
// "-->" meant to end it (what stands between shows, and its tags run); a tab
// in the text, drawn as a box (said once for the file, with the other lines
// that hold one); a tag written with full-width brackets ("＜HR＞"), which
// shows as text.
void ReportStrayText(const CScenarioEngine& engine);

// A "goscene" to the scenario itself (`name`, its case aside) in the
// scenario's first message (`firstMessage`): the scenario starts again at
// that message, which jumps again, without end. Said once for its place.
void ReportJumpToItself(const CScenarioEngine& engine, const char* afterOpen, const std::string& name,
                        bool firstMessage);

// The commands written after a "goscene" in one message, said once for each
// such jump when the scenario starts, with the line of each: the jump is
// taken there, and what follows it in the message never runs. What stands
// after a condition's tag is left alone (it may be read without the jump).
void ReportCommandsAfterJump(const CScenarioEngine& engine);

// The first FONT tag of the text from begin to end whose size is no step
// (-4 to 4), said as what the reader makes of it ("<FONT size=\"-6\"> on line
// 4 is no size step: ... draws it 6 times as large ..."); empty when none.
std::string FontSizeOutsideSteps(const CScenarioEngine& engine, const char* begin, const char* end);

// A scenario read from a loose file whose name (`path`, as asked) no file of
// its folder spells, while several match it but for case: which one was
// read, and that the others differ from it by case only. Said once for the
// name, with who asked (`askedBy`: "; asked by ...", or empty).
void ReportCaseTwins(const std::string& path, const std::string& askedBy);

// A ruby (its "<rb" at `tag`) whose reading is left open: it reaches
// another tag or the end of the file before its "</rb>". Said once for its
// place, with what it reached and the ruby drawn.
void ReportOpenReading(const CScenarioEngine& engine, const char* tag, const markup::Reading& reading);

// The rubies of the laid-out message that are not drawn as written: a
// ruby of more than one character (only the first is drawn), one before the
// message's first character (nothing to stand over), one drawn over another
// ruby of the same character, one that stands off its character, and one
// cut off at the text's left edge. Each said once for its place.
void ReportRubies(const CScenarioEngine& engine, const CHtmlText& text);

}  // namespace scenario_report

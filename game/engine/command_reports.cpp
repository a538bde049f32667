// What the author is told about a script command that names nothing: a
// number outside its list or table, a transition effect the game does not
// have, a font size past the screen. The command still does what it does
// without the report; the report only keeps the mistake from passing in
// silence, once for each file, line and mistake.

#include <string>

#include "game/engine/html_text.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/engine/script_commands.h"
#include "game/shell/flag_table.h"
#include "game/transitions/trans_blt.h"
#include "platform/diagnostics.h"

std::string script::WhereInScenario(const CScenarioEngine& engine, const char* at) {
    std::string where = engine.GetScenarioPath().empty() ? std::string("scenario") : engine.GetScenarioPath();
    if (const std::size_t line = engine.GetScenarioLine(at)) where += ":" + std::to_string(line);
    return where;
}

void script::ReportCommand(const CScenarioEngine& engine, const char* at, const char* keyword, const std::string& wrong,
                           const std::string& outcome) {
    const std::string message = WhereInScenario(engine, at) + ": <" + keyword + ">: " + wrong + "; " + outcome;
    // The message names the place, the command and the number: the same
    // mistake read again is not said again, another one on the line is.
    platform::ReportErrorOnce("command:" + message, message);
}

void script::ReportRefused(const CScenarioEngine& engine, const char* at, const char* keyword, const std::string& why) {
    ReportCommand(engine, at, keyword, why, "the command is ignored");
}

std::string script::NotInList(const char* what, int n, const char* list, int count, const char* note) {
    std::string entries;
    if (count <= 0) {
        entries = "the list is empty";
    } else if (count == 1) {
        entries = "1 entry: 0";
    } else {
        entries = std::to_string(count) + " entries: 0 to " + std::to_string(count - 1);
    }
    if (note) entries += std::string("; ") + note;
    return std::string(what) + " " + std::to_string(n) + " is not in the " + list + " (" + entries + ")";
}

bool script::CheckTransition(const CScenarioEngine& engine, const char* at, const char* keyword, int effect,
                             const char* outcome) {
    if (CTransBlt::HasEffect(effect)) return true;
    ReportCommand(engine, at, keyword,
                  "transition effect " + std::to_string(effect) + " is none of the game's (0 to " +
                      std::to_string(CTransBlt::kEffectCount - 1) + ")",
                  outcome);
    return false;
}

void script::ReportFontSizeBeyondBound(const CScenarioEngine& engine, const char* at, const char* tag,
                                       const std::string& what) {
    const std::string where = WhereInScenario(engine, at);
    platform::ReportErrorOnce("font size:" + where + tag, [&] {
        return where + ": <" + tag + ">: a font size beyond " + std::to_string(CHtmlText::kLargestFontSize) +
               " pixels (the screen's height) either way; " + what;
    });
}

void script::ReportUnsavedVariable(const CScenarioEngine& engine, const char* at, const char* keyword, int variable,
                                   bool sets) {
    constexpr int kKept = CScenarioState::kStoredVars;
    if (variable < kKept || variable >= kTableSize) return;
    ReportCommand(engine, at, keyword,
                  "game variable " + std::to_string(variable) + " is past the " + std::to_string(kKept) +
                      " a saved game keeps (0 to " + std::to_string(kKept - 1) + ")",
                  sets ? "the game plays on with it, but a save does not carry it"
                       : "the game plays on, but a save does not carry it: a loaded game reads what the run last "
                         "set there (0 after a new start)");
}

// Script commands that change game variables (affection values and flags),
// the sixteen game options and the place from which messages are revealed.

#include <string>

#include "game/engine/command_table.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/engine/script_commands.h"
#include "game/engine/select_block.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_vars.h"

namespace {

constexpr int kHeroines = 6;

// A heroine, 0 to 5; said when it is none.
bool IsHeroine(const CScenarioEngine& e, const CommandArgs& a, const char* keyword, int h) {
    if (h >= 0 && h < kHeroines) return true;
    script::ReportRefused(
        e, a.tag, keyword,
        "heroine " + std::to_string(h) + " is none of the game's (0 to " + std::to_string(kHeroines - 1) + ")");
    return false;
}

// The commands that name a heroine first (flagsetcomp a second one).
bool NamesHeroines(ScriptCommand command) {
    switch (command) {
        case ScriptCommand::kLove1Up:
        case ScriptCommand::kLove1Down:
        case ScriptCommand::kLove2Up:
        case ScriptCommand::kLove2Down:
        case ScriptCommand::kLove3Up:
        case ScriptCommand::kLove3Down:
        case ScriptCommand::kFlagSetCheck:
        case ScriptCommand::kFlagSetComp: return true;
        default: return false;
    }
}

// The heroines a command names are all heroines (flagsetcomp names two,
// each said when it is none); true for a command that names none.
bool HeroinesAreSo(const CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    if (!NamesHeroines(command)) return true;
    const char* keyword = ScriptCommandKeyword(command);
    const bool first = IsHeroine(e, a, keyword, a.n[0]);
    const bool second = command != ScriptCommand::kFlagSetComp || IsHeroine(e, a, keyword, a.n[1]);
    return first && second;
}

// What a flagsetcheck or flagsetcomp compares and sets: an affection kind
// other than 0 to 3 reads 0 and a variable outside the table is never set.
// The command still runs as it is written; the author is told.
void CheckComparison(const CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    if (command != ScriptCommand::kFlagSetCheck && command != ScriptCommand::kFlagSetComp) return;
    const char* keyword = ScriptCommandKeyword(command);
    const bool comp = command == ScriptCommand::kFlagSetComp;
    const int kind = a.n[comp ? 2 : 1], variable = a.n[comp ? 4 : 3];
    if (kind < 0 || kind > 3)
        script::ReportCommand(e, a.tag, keyword, "affection kind " + std::to_string(kind) + " is none of 0 to 3",
                              "the affection reads 0");
    if (variable < 0 || variable >= kTableSize)
        script::ReportCommand(e, a.tag, keyword,
                              script::NotInList("game variable", variable, "variable table", kTableSize),
                              "nothing is set");
}

// A variable a saved game keeps in one byte, which the command has just set
// to a value the byte cannot hold: said at the command, with the value as
// the command wrote it (`written`, when it wrote it), so that a loaded game
// reading something else does not come as a surprise.
void ReportUnkeptValue(const CScenarioEngine& e, const CGameVars& vars, ScriptCommand command, const CommandArgs& a,
                       int variable, const std::string& written = std::string()) {
    if (variable < 0 || variable >= CScenarioState::kStoredVars) return;
    const int value = vars.GetVar(variable);
    if (value >= 0 && value <= 255) return;
    std::string shown = written.empty() ? std::to_string(value) : written;
    if (shown != std::to_string(value)) shown += " (read as " + std::to_string(value) + ")";
    script::ReportCommand(e, a.tag, ScriptCommandKeyword(command),
                          "game variable " + std::to_string(variable) + " becomes " + shown +
                              ", and a saved game keeps it as a number from 0 to 255",
                          std::string("a save stores ") + (value < 0 ? "0" : "255") + " for it");
    MarkStoredVarSaid(variable);
}

// "love{1,2,3}{up,down}" h, v: kind 1..3 is the heroine's variable 3h + kind.
void ChangeAffection(const CScenarioEngine& e, CGameVars& vars, ScriptCommand command, int kind, bool up,
                     const CommandArgs& a) {
    const int variable = 3 * a.n[0] + kind;
    if (up) {
        vars.AddVar(variable, a.n[1]);
    } else {
        vars.SubVar(variable, a.n[1]);
    }
    ReportUnkeptValue(e, vars, command, a, variable);
}

}  // namespace

// The commands work on the engine's options and read position.
struct CScenarioEngine::VariableCommands {
    static bool Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a);
};

bool script::RunVariableCommand(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    return CScenarioEngine::VariableCommands::Run(e, command, a);
}

bool CScenarioEngine::VariableCommands::Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    switch (command) {
        case ScriptCommand::kGameOption:
            if (a.n[0] >= 0 && a.n[0] < CScenarioEngine::kGameOptions) {
                e.gameOptions[a.n[0]] = a.n[1];
            } else {
                script::ReportRefused(
                    e, a.tag, "GAMEOPTION",
                    script::NotInList("game option", a.n[0], "game-option table", CScenarioEngine::kGameOptions));
            }
            return true;
        case ScriptCommand::kSetReadPosition: e.reveal.start = a.n[0]; return true;
        case ScriptCommand::kFlagSet:
            // The variable table has no entry kTableSize (the command's own
            // bound lets it through, the table ignores it).
            if (a.n[0] < 0 || a.n[0] >= kTableSize) {
                script::ReportRefused(e, a.tag, "flagset",
                                      script::NotInList("game variable", a.n[0], "variable table", kTableSize));
                return true;
            }
            break;
        default: break;
    }
    if (!HeroinesAreSo(e, command, a)) return true;
    CheckComparison(e, command, a);
    switch (command) {
        case ScriptCommand::kFlagSet: script::ReportUnsavedVariable(e, a.tag, "flagset", a.n[0], true); break;
        case ScriptCommand::kFlagSetCheck: script::ReportUnsavedVariable(e, a.tag, "flagsetcheck", a.n[3], true); break;
        case ScriptCommand::kFlagSetComp: script::ReportUnsavedVariable(e, a.tag, "flagsetcomp", a.n[4], true); break;
        default: break;
    }
    // Without game variables the variable commands are taken and do nothing.
    if (!e.gameVars) return NamesHeroines(command) || command == ScriptCommand::kFlagSet;
    CGameVars& vars = *e.gameVars;
    switch (command) {
        case ScriptCommand::kLove1Up: ChangeAffection(e, vars, command, 1, true, a); return true;
        case ScriptCommand::kLove1Down: ChangeAffection(e, vars, command, 1, false, a); return true;
        case ScriptCommand::kLove2Up: ChangeAffection(e, vars, command, 2, true, a); return true;
        case ScriptCommand::kLove2Down: ChangeAffection(e, vars, command, 2, false, a); return true;
        case ScriptCommand::kLove3Up: ChangeAffection(e, vars, command, 3, true, a); return true;
        case ScriptCommand::kLove3Down: ChangeAffection(e, vars, command, 3, false, a); return true;
        case ScriptCommand::kFlagSetCheck:
            // h, k, t, F, V: heroine h's affection of kind k reaches t.
            if (::AffectionValue(vars, a.n[0], a.n[1]) >= a.n[2]) {
                vars.SetVar(a.n[3], a.n[4]);
                ReportUnkeptValue(e, vars, command, a, a.n[3], a.written[4]);
            }
            return true;
        case ScriptCommand::kFlagSetComp: {
            // h, g, k, d, F, V: h's affection reaches g's plus d (compared
            // without overflow).
            const long long mine = ::AffectionValue(vars, a.n[0], a.n[2]);
            const long long theirs = ::AffectionValue(vars, a.n[1], a.n[2]);
            if (mine >= theirs + a.n[3]) {
                vars.SetVar(a.n[4], a.n[5]);
                ReportUnkeptValue(e, vars, command, a, a.n[4], a.written[5]);
            }
            return true;
        }
        case ScriptCommand::kFlagSet:
            vars.SetVar(a.n[0], a.n[1]);
            ReportUnkeptValue(e, vars, command, a, a.n[0], a.written[1]);
            return true;
        default: return false;
    }
}

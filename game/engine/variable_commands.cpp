// Script commands that change game variables (affection values and flags),
// the sixteen game options and the place from which messages are revealed.

#include "game/engine/command_table.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "game/engine/select_block.h"
#include "game/shell/game_vars.h"

namespace {

constexpr int kHeroines = 6;

bool IsHeroine(int h) { return h >= 0 && h < kHeroines; }

// "love{1,2,3}{up,down}" h, v: kind 1..3 is the heroine's variable 3h + kind.
void ChangeAffection(CGameVars& vars, int kind, bool up, const CommandArgs& a) {
    if (!IsHeroine(a.n[0])) return;
    const int variable = 3 * a.n[0] + kind;
    if (up) {
        vars.AddVar(variable, a.n[1]);
    } else {
        vars.SubVar(variable, a.n[1]);
    }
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
            if (a.n[0] >= 0 && a.n[0] < CScenarioEngine::kGameOptions) e.gameOptions[a.n[0]] = a.n[1];
            return true;
        case ScriptCommand::kSetReadPosition: e.reveal.start = a.n[0]; return true;
        default: break;
    }
    if (!e.gameVars) {
        switch (command) {
            case ScriptCommand::kLove1Up:
            case ScriptCommand::kLove1Down:
            case ScriptCommand::kLove2Up:
            case ScriptCommand::kLove2Down:
            case ScriptCommand::kLove3Up:
            case ScriptCommand::kLove3Down:
            case ScriptCommand::kFlagSetCheck:
            case ScriptCommand::kFlagSetComp:
            case ScriptCommand::kFlagSet: return true;
            default: return false;
        }
    }
    CGameVars& vars = *e.gameVars;
    switch (command) {
        case ScriptCommand::kLove1Up: ChangeAffection(vars, 1, true, a); return true;
        case ScriptCommand::kLove1Down: ChangeAffection(vars, 1, false, a); return true;
        case ScriptCommand::kLove2Up: ChangeAffection(vars, 2, true, a); return true;
        case ScriptCommand::kLove2Down: ChangeAffection(vars, 2, false, a); return true;
        case ScriptCommand::kLove3Up: ChangeAffection(vars, 3, true, a); return true;
        case ScriptCommand::kLove3Down: ChangeAffection(vars, 3, false, a); return true;
        case ScriptCommand::kFlagSetCheck:
            // h, k, t, F, V: heroine h's affection of kind k reaches t.
            if (IsHeroine(a.n[0]) && ::AffectionValue(vars, a.n[0], a.n[1]) >= a.n[2]) vars.SetVar(a.n[3], a.n[4]);
            return true;
        case ScriptCommand::kFlagSetComp: {
            // h, g, k, d, F, V: h's affection reaches g's plus d (compared
            // without overflow).
            if (!IsHeroine(a.n[0]) || !IsHeroine(a.n[1])) return true;
            const long long mine = ::AffectionValue(vars, a.n[0], a.n[2]);
            const long long theirs = ::AffectionValue(vars, a.n[1], a.n[2]);
            if (mine >= theirs + a.n[3]) vars.SetVar(a.n[4], a.n[5]);
            return true;
        }
        case ScriptCommand::kFlagSet:
            // 4096 itself passes here and is ignored by the variable table.
            if (a.n[0] <= 0x1000) vars.SetVar(a.n[0], a.n[1]);
            return true;
        default: return false;
    }
}

#pragma once
// The effects of the script commands on the engine, by kind. The message
// step (scenario_commands.cpp) reads each command tag through the command
// table and hands its arguments here; every number is checked against the
// table or list it reaches before anything changes.

#include <string>

class CScenarioEngine;
struct CommandArgs;
enum class ScriptCommand;

namespace script {

// Background, standing characters, effect slots, popups, name plate.
// False when the command is not one of these.
bool RunPictureCommand(CScenarioEngine& engine, ScriptCommand command, const CommandArgs& args);
// Sound effects, music and voices.
bool RunSoundCommand(CScenarioEngine& engine, ScriptCommand command, const CommandArgs& args);
// Game variables, affection values, game options and the read position.
bool RunVariableCommand(CScenarioEngine& engine, ScriptCommand command, const CommandArgs& args);

// What the author is told about a command that cannot do what it says
// (command_reports.cpp): each once for the file and line of its tag (`at`,
// the tag in the scenario text), however often the line runs.

// "<keyword>: wrong; outcome" after the file and line.
void ReportCommand(const CScenarioEngine& engine, const char* at, const char* keyword, const std::string& wrong,
                   const std::string& outcome);
// The same for a command that is ignored.
void ReportRefused(const CScenarioEngine& engine, const char* at, const char* keyword, const std::string& why);
// "what n is not in the list (count entries: 0 to count - 1; note)": the
// wrong of a number outside a list.
std::string NotInList(const char* what, int n, const char* list, int count, const char* note = nullptr);
// True when the game has the transition effect; otherwise the author is
// told, with what becomes of the change (`outcome`).
bool CheckTransition(const CScenarioEngine& engine, const char* at, const char* keyword, int effect,
                     const char* outcome);
// Tells the author once for the place that a game variable past those a
// saved game keeps (0 to 249) is set (`sets`) or read; the command runs.
void ReportUnsavedVariable(const CScenarioEngine& engine, const char* at, const char* keyword, int variable, bool sets);
// The scenario file and the line of the text at `at` ("scenario/a.html:12");
// the file alone when `at` is not in the loaded text.
std::string WhereInScenario(const CScenarioEngine& engine, const char* at);
// Tells the author once for the file and line of the tag being run that a
// size is beyond the largest font size (`what`: what became of it).
void ReportFontSizeBeyondBound(const CScenarioEngine& engine, const char* at, const char* tag, const std::string& what);

}  // namespace script

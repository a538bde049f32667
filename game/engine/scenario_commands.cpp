// The message step: the next message of the scenario is laid out, then its
// command tags run in text order through the command table; the jumps, the
// select block and script auto-play are here, the other commands in
// picture_commands.cpp, sound_commands.cpp and variable_commands.cpp.

#include <algorithm>
#include <string>
#include <utility>

#include "frame/mouse.h"
#include "game/engine/backlog.h"
#include "game/engine/command_table.h"
#include "game/engine/command_tag.h"
#include "game/engine/html_text.h"
#include "game/engine/message_step.h"
#include "game/engine/scenario_diagnostics.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/engine/script_commands.h"
#include "game/engine/select_block.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group_links.h"
#include "game/shell/plane_loader.h"
#include "graphics/plane.h"
#include "platform/diagnostics.h"

namespace {

enum class Pass { kGoOn, kEnd };

}  // namespace

// The commands work on the engine's choices and script auto-play.
struct CScenarioEngine::MessageCommands {
    static void ScriptAutoPlay(CScenarioEngine& e, int n);
    static Pass SelectFlag(CScenarioEngine& e, const CommandArgs& a, const char* tag);
    static std::size_t SelectBlockAt(CScenarioEngine& e, const std::vector<const char*>& tags, std::size_t i);
};

// "autoplay" n: 0 leaves script auto-play, any other number enters it with
// n frames a message.
void CScenarioEngine::MessageCommands::ScriptAutoPlay(CScenarioEngine& e, int n) {
    CGameVars* vars = e.gameVars.get();
    if (n == 0) {
        e.scriptAutoPlay = false;
        if (e.modeControl && e.modeControl->GetModeNo() == mode::kScriptAutoPlay && vars) {
            vars->SetFlag(flag::kScriptAutoPlayEnded, 1);
            e.modeControl->JumpMode(vars->GetBaseMode());
        }
        return;
    }
    e.scriptAutoPlay = true;
    if (vars) vars->SetFlag(flag::kScriptAutoPlayFrames, n);
    if (e.modeControl) e.modeControl->JumpMode(mode::kScriptAutoPlay);
}

// "selectflag" F, V, A, B: branch A when variable F is V, else B; "0" makes
// no jump and the pass goes on.
Pass CScenarioEngine::MessageCommands::SelectFlag(CScenarioEngine& e, const CommandArgs& a, const char* tag) {
    script::ReportUnsavedVariable(e, tag, "selectflag", a.n[0], false);
    const bool matches = e.gameVars && e.gameVars->GetVar(a.n[0]) == a.n[1];
    const std::string& branch = matches ? a.text : a.text2;
    if (branch == "0") return Pass::kGoOn;
    e.LoadScenario(branch, scenario_report::TagPlace(e, tag));
    return Pass::kEnd;
}

// The select block that begins after tag i; returns the tag after it.
std::size_t CScenarioEngine::MessageCommands::SelectBlockAt(CScenarioEngine& e, const std::vector<const char*>& tags,
                                                            std::size_t i) {
    if (!e.gameVars) return tags.size();
    const SelectBlock block = WalkSelectBlock(tags, i + 1, *e.gameVars, e.choices);
    e.choiceAskers.clear();
    for (const std::size_t t : block.caseTags) e.choiceAskers.push_back(scenario_report::TagPlace(e, tags[t]));
    const std::string at = script::WhereInScenario(e, tags[i]);
    if (!block.closed)
        platform::ReportErrorOnce("select end:" + at, at + ": <select> without </select>: the choices read up to "
                                                           "the message's last tag are offered");
    if (block.brokenCase != SelectBlock::kNoCase)
        scenario_report::ReportCaseReading(e, tags[block.brokenCase], block.unreadable);
    if (block.dropped > 0) {
        platform::ReportErrorOnce("select size:" + at, at + ": <select> with more than " +
                                                           std::to_string(CChoiceList::kMaxChoices) +
                                                           " choices: " + std::to_string(block.dropped) + " left out");
    }
    // A choice without its picture (past the list's end, or a file that does
    // not load) shows no button: with none to show the player would stand
    // before a darkened scene with nothing to click. The story stops there
    // as it does for a jump that cannot be taken. (A list never read, as an
    // engine without a layout has, decides nothing.)
    CPlaneLoaderEx* pictures = e.selectButtons.get();
    if (pictures && pictures->GetListFile().empty()) pictures = nullptr;
    const auto listed = [&](const ChoiceEntry& c) {
        return !pictures || (c.number >= 0 && c.number < pictures->GetCount());
    };
    const auto shown = [&](const ChoiceEntry& c) {
        if (!pictures) return true;
        if (!listed(c)) return false;
        const CPlane plane = pictures->GetPlane(c.number);
        return plane && plane->GetSurfaceInfo() && plane->GetSurfaceInfo()->width > 0;
    };
    if (std::none_of(e.choices.begin(), e.choices.end(), shown)) {
        const std::string why =
            e.choices.empty() ? (block.brokenCase != SelectBlock::kNoCase
                                     ? "no <case> before the one that cannot be read is offered"
                                     : "every <case> of the block is hidden by its condition (its variable F is not V)")
            : std::none_of(e.choices.begin(), e.choices.end(), listed)
                ? "no <case> the block offers has its picture in " + pictures->GetListFile()
                : "no picture of the <case>s the block offers could be loaded from " + pictures->GetListFile();
        platform::ReportErrorOnce("no choice:" + at,
                                  at + ": <select>: " + why + ", so there is no choice to click; the story stops");
        e.StopAllKeepMark();
        return tags.size();
    }
    e.ShowChoices();
    return block.next;
}

namespace {

// Runs the command tags of the laid-out message in text order.
void RunCommandTags(CScenarioEngine& e, const std::vector<const char*>& tags) {
    scenario_report::ReportUnknownCommands(e, tags);
    std::size_t i = 0;
    while (i < tags.size()) {
        CCommandTag tag(tags[i]);
        const CommandForm* form = FindScriptCommand(tag);
        if (!form) {
            ++i;
            continue;
        }
        CommandArgs args;
        const bool read = ReadCommandArgs(*form, tag, args);
        scenario_report::ReportCommandReading(e, tags[i], *form, args, read);
        if (!read) {
            if (form->missingEndsPass) return;
            ++i;
            continue;
        }
        args.tag = tags[i];
        switch (form->command) {
            case ScriptCommand::kGoScene:
                scenario_report::ReportJumpToItself(e, tags[i], args.text,
                                                    e.GetTextObject()->committed.cursor == e.GetScenarioText().data());
                e.LoadScenario(args.text, scenario_report::TagPlace(e, tags[i]));
                return;
            case ScriptCommand::kSelectFlag:
                if (CScenarioEngine::MessageCommands::SelectFlag(e, args, tags[i]) == Pass::kEnd) return;
                break;
            case ScriptCommand::kAutoPlay: CScenarioEngine::MessageCommands::ScriptAutoPlay(e, args.n[0]); break;
            case ScriptCommand::kSelect: i = CScenarioEngine::MessageCommands::SelectBlockAt(e, tags, i); continue;
            default:
                if (!script::RunPictureCommand(e, form->command, args) &&
                    !script::RunSoundCommand(e, form->command, args)) {
                    // The rest: variables, options and the read position;
                    // "Scene", "NamePlate", "FaceMark", "flatin", "flatout" and
                    // "BGMFADEOUT" have no effect.
                    script::RunVariableCommand(e, form->command, args);
                }
                break;
        }
        ++i;
    }
}

}  // namespace

MessageStep CScenarioEngine::RunNextMessage() {
    // What is said of the message's mistakes is said of its file.
    const platform::ReportSource source(scenarioPath.empty() ? std::string("scenario") : scenarioPath);
    CHtmlText& text = *messageText;
    const int laidOut = text.Layout(true);
    if (laidOut != 0) {
        // A restore lays out the scenario's first message before it seeks
        // the saved one, and a replayed message was told when it was read.
        if (restoring) return MessageStep::kEnded;
        if (laidOut == -1) {
            platform::ReportError(script::WhereInScenario(*this, text.working.cursor) +
                                  ": a character could not be measured; the story ends here");
        } else {
            scenario_report::ReportTextEnd(*this, laidOut, text);
        }
        return MessageStep::kEnded;
    }
    // The message's line is that of its first byte after the line end of
    // the message before.
    const char* begin = text.committed.cursor;
    while (begin && (*begin == '\r' || *begin == '\n' || *begin == ' ' || *begin == '\t')) ++begin;
    // A scenario saved as UTF-8 runs long on every page: it was said as such.
    if (text.pageCut && !scenarioUtf8) {
        const std::string where = scenarioPath.empty() ? std::string("scenario") : scenarioPath;
        platform::ReportErrorOnce("page cut: " + where, script::WhereInScenario(*this, begin) +
                                                            ": the message is longer than the message window shows; "
                                                            "it goes on on the next page (put <HR> where a page "
                                                            "should end)");
    }
    if (text.pageOverrun) {
        const std::string at = script::WhereInScenario(*this, begin);
        platform::ReportErrorOnce("page overrun: " + at, [&] {
            // A size written as no step may have meant a smaller one.
            const std::string size = scenario_report::FontSizeOutsideSteps(*this, begin, text.working.cursor);
            return at +
                   ": a line of the message is higher than the message window shows: its foot is cut off at "
                   "the screen's edge (" +
                   (size.empty() ? std::string("make its FONT size smaller: steps run from -4 to 4, and any other "
                                               "number multiplies the base size")
                                 : size) +
                   ")";
        });
    }
    for (const char* at : text.heldFontSizes)
        script::ReportFontSizeBeyondBound(*this, at, "FONT size", "it is held to that size");
    // A restored or replayed message is only shown: its commands have run.
    if (restoring) return MessageStep::kShown;
    // Every new page passes here, however it was turned: one with text is no
    // longer the page CONTINUE brought back.
    if (!text.glyphBoxes.empty()) resumedPage = false;
    scenario_report::ReportRubies(*this, text);
    RunCommandTags(*this, text.commandTags);
    if (backLog && backLog->IsEnabled() && !text.glyphBoxes.empty()) {
        if (text.pageCut) {
            // The page of a message cut short is kept as a message of its
            // own, ending as a message does.
            std::string page(text.committed.cursor, text.working.cursor);
            page += "<HR>";
            const int size = static_cast<int>(page.size());
            CTextSource from = text.committed;
            from.SetText(std::move(page));
            CTextSource to = from;
            to.SetPosition(size);
            backLog->Add(&from, &to);
        } else {
            backLog->Add(&text.committed, &text.working);
        }
    }
    inTextChoice = !text.selectRanges.empty();
    inTextChoiceCursor = 0;
    return MessageStep::kShown;
}

void CScenarioEngine::LoadScenario(const std::string& name, const std::string& asker) {
    const std::string path = "scenario/" + name + ".html";
    jumpAsker = asker;
    // Coming back from 1-33 to 1-03 carries the flags gathered in between
    // into the variables the rest of the route reads.
    if (gameVars && previousScenarioPath.find("1-33.html") != std::string::npos &&
        path.find("1-03.html") != std::string::npos && gameVars->GetVar(var::kFromClearData) != 0) {
        for (int n = 0; n <= var::kMenuMarksLast - var::kMenuMarksFirst; ++n)
            gameVars->SetVar(var::kMenuMarksFirst + n, gameVars->GetFlag(flag::kKeptMarksFirst + n));
        gameVars->SetVar(var::kMenuMark14, gameVars->GetFlag(flag::kKeptMark14));
    }
    SetScenarioName(path, true);
    // A saved game keeps 31 bytes of the path: the next move refuses a
    // longer one, which never becomes the previous path.
    jumpTooLong = path.size() >= CScenarioState::kNameSize;
    if (!jumpTooLong) previousScenarioPath = path;
}

void CScenarioEngine::ShowChoices() {
    if (mouse) mouse->SetGuardTime(guard::kAfterClick);
    FinishTransitions();
    if (partGroup) RequestFullCaptureOf(*partGroup);
    if (modeControl) modeControl->JumpMode(mode::kChoice);
}

void CScenarioEngine::FinishTransitions() {
    bgFade.current = bgFade.end;
    for (CCounter& fade : charaFade) fade.current = fade.down ? fade.start : fade.end;
}

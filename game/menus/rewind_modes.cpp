/*
 * Runs the two modes that let the player look back over the engine's state history: one steps
 * backwards through it, the other reads forward until it meets the history's end. Both prepare the
 * same window in OnInit, then let OnInput change the engine and leave through JumpMode. Rewind
 * keeps its place in position_, which OnInit sets before any input is handled; replay keeps no
 * place and compares states instead. Both switch the text colour override on in OnInit, and each
 * path that jumps away switches it off again, so a new exit must do so too.
 */
#include "game/menus/rewind_modes.h"

#include "frame/scene_control.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/menus/auto_play_mode.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/shell/text_loader.h"

namespace {

void PrepareWindow(CScenarioEngine& e) {
    if (e.GetNamePlateList()) e.GetNamePlateList()->ReleaseAll();
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    if (e.GetMesNext()) e.GetMesNext()->Start(false);
    if (e.GetButtonList()) e.GetButtonList()->SetStateAll(ButtonState::kDisabled);
}

// Only the part both modes share: the picture, then the name plate over it. The message is left to
// the callers, because each mode draws it differently.
void DrawHistoryPage(CScenarioEngine& e, CPlane* target) {
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.GetNameString());
}

}  // namespace

mode::ModeNo CAdvMode12::ReturnTarget() const {
    return engine->GetGameVars() && engine->GetGameVars()->GetReturnMode() == mode::kReplayReading
               ? mode::kReplayReading
               : mode::kReading;
}

void CAdvMode12::OnInit() {
    CScenarioEngine& e = *engine;
    PrepareWindow(e);
    // The return mode's number doubles as a button index, so it is range-checked first. This must
    // follow PrepareWindow, which disables all the buttons and would undo the latch.
    if (e.GetButtonList() && e.GetGameVars()) {
        const int pressed = mode::Number(e.GetGameVars()->GetReturnMode());
        if (pressed >= 0 && pressed < CButtonGroup::kCount)
            e.GetButtonList()->SetStateAt(pressed, ButtonState::kLatching);
    }
    if (e.GetTextObject()) {
        e.GetTextObject()->colorOverride = true;
        e.GetTextObject()->overrideColor = e.GetBacklogColor();
    }
    // Taken before the restore below, which puts the newest entry's text on the screen.
    const bool noGlyphs = reading::GlyphCount(e) == 0;
    // An empty history first gets the state on the screen, so there is
    // always a newest entry to come back to.
    e.StartHistory();
    // Counts from one: the entry shown is at position_ - 1. With 5 entries it starts at 5 and
    // index 4 is shown.
    position_ = e.GetStateHistory().size();
    e.RestoreState(e.GetStateHistory().back(), true, false);
    if (noGlyphs) {
        e.PushHistory();
        // Read again after the push, so that the position still stands at the end of the history.
        position_ = e.GetStateHistory().size();
    }
    if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kRewind);
}

void CAdvMode12::OnMove(CPlane* target) { reading::MovePicture(*engine, target); }

void CAdvMode12::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    DrawHistoryPage(e, target);
    DrawWindowMarks(e, target);
    e.DrawMessageText(target);
}

void CAdvMode12::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool replay = e.GetGameVars() && e.GetGameVars()->GetReturnMode() == mode::kReplayReading;
    const int rewindButton =
        replay ? static_cast<int>(ReplayButton::kRewind) : static_cast<int>(ReadingButton::kRewind);
    // Every left push returns to reading but one on the rewind button, which
    // steps back. The window's other buttons take a push on them as their
    // own click: that click is the push here.
    bool otherButton = false;
    // Clicks on disabled buttons matter here too, so the whole group is scanned, leaving out only
    // the rewind button of the current reading mode.
    for (int i = 0; e.GetButtonList() && i < CButtonGroup::kCount; ++i)
        otherButton = otherButton || (i != rewindButton && e.GetButtonList()->GetButton(i).GetGui().IsClicked());
    const bool forward = reading::LeftPush(mouse.get()) || otherButton;
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    if (e.GetButtonList() && e.GetButtonList()->GetButton(rewindButton).GetGui().IsClicked()) {
        // The entry before the position is the one shown; the first entry
        // stays the oldest that can be shown.
        if (position_ >= 2 && position_ <= e.GetStateHistory().size()) {
            --position_;
            e.RestoreState(e.GetStateHistory()[position_ - 1], true, false);
        }
        reading::Guard(e, guard::kAfterClick);
    }
    if (forward) {
        reading::Guard(e, guard::kAfterClick);
        // Equal values mean no step back was made, so the newest entry is still shown and there is
        // nothing to restore or cut. Otherwise the restore has to come before the cut, which takes
        // the newest entry away; with 5 entries and position 3, back() would afterwards be an
        // older message.
        if (position_ < e.GetStateHistory().size()) {
            e.RestoreState(e.GetStateHistory().back(), false, true);
            // The history is cut back to the message shown last; the page on
            // the screen is the newest one again, so its state closes the
            // history and a save made next restores this page.
            e.CutHistory(position_);
            e.PushHistory();
        }
        if (e.GetTextObject()) e.GetTextObject()->colorOverride = false;
        JumpMode(ReturnTarget());
    } else if (leave) {
        // Unlike the branch above, this leaves the history uncut, whatever the position.
        if (!e.GetStateHistory().empty()) e.RestoreState(e.GetStateHistory().back(), true, false);
        reading::Guard(e, guard::kAfterClick);
        if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kReading);
        if (e.GetTextObject()) e.GetTextObject()->colorOverride = false;
        JumpMode(ReturnTarget());
        // This asks for the engine's own base mode, not the one just written to the game
        // variables, so a choice can still be found here.
        if (e.GetBaseMode() == mode::kChoice) {
            e.AdvanceMessage(false);
            reading::DropNewestState(e);
        }
    }
}

void CAdvMode13::OnInit() {
    CScenarioEngine& e = *engine;
    PrepareWindow(e);
    if (e.GetTextObject()) {
        e.GetTextObject()->colorOverride = true;
        e.GetTextObject()->overrideColor = 0x0000FFFF;
        e.GetTextObject()->Layout(true);
    }
    const auto& history = e.GetStateHistory();
    // Two neighbouring states of the same name whose text position runs backwards, such as 120 and
    // then 40, lose the newer one before the replay starts. Positions 40 and then 120, or states
    // of different names, are kept.
    if (history.size() >= 2) {
        const CScenarioState* newest = history[history.size() - 1].get();
        const CScenarioState* before = history[history.size() - 2].get();
        if (newest && before && newest->Name() == before->Name() && newest->textPosition < before->textPosition) {
            e.DropNewestPage();
        }
    }
    // Both the game variables and the engine take the new base mode; rewind sets only the former.
    if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kHistoryReplay);
    e.SetBaseMode(mode::kHistoryReplay);
}

void CAdvMode13::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    if (e.GetMesNext()) e.GetMesNext()->Update();
    // The text appears gradually here, which is why OnInput has to tell a finished message from
    // one still being revealed.
    reading::StepReveal(e);
}

void CAdvMode13::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    DrawHistoryPage(e, target);
    if (e.GetMesNext() && target) e.GetMesNext()->Draw(target->get());
    DrawWindowMarks(e, target);
    reading::DrawMessage(e, target, e.GetGameVars() && e.GetGameVars()->GetFlag(flag::kVoicesOff) != 0);
}

void CAdvMode13::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool advance = reading::ControlHeld(key.get()) || reading::LeftPush(mouse.get());
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    // The running scene compared with the replay's mode number, as it always
    // was: no scene of that number runs the engine, so this is reading.
    const mode::ModeNo target =
        e.GetGameVars() && scene::Number(e.GetGameVars()->GetRunningScene()) == mode::Number(mode::kReplayReading)
            ? mode::kReplayReading
            : mode::kReading;
    if (advance) {
        // A push on an unfinished message only completes its text; the next one advances.
        if (e.IsMessageShown()) {
            const std::size_t before = e.GetStateHistory().size();
            e.AdvanceMessage(false);
            // An advance that added no state leaves nothing to compare, so the replay simply goes
            // on.
            if (e.GetStateHistory().size() > before) {
                // The handle keeps the state alive after the history lets go of it. If it marks
                // the same place as the entry that is then last, the replay has caught up and
                // reading takes over.
                smart_ptr<CScenarioState> dropped = e.GetStateHistory().back();
                e.DropNewestPage();
                if (!e.GetStateHistory().empty() &&
                    reading::SamePlace(dropped.get(), e.GetStateHistory().back().get())) {
                    e.RevealWholeMessage();
                    reading::Guard(e, guard::kAfterClick);
                    if (e.GetTextObject()) e.GetTextObject()->colorOverride = false;
                    JumpMode(target);
                }
            }
        } else {
            reading::RevealAll(e);
        }
    }
    // Tested on its own, not as an else: when both inputs arrive together, the advance runs first
    // and this restore and jump come last.
    if (leave) {
        if (!e.GetStateHistory().empty()) e.RestoreState(e.GetStateHistory().back(), false, false);
        // Follows the restore so that it completes the newest entry's text, not that of the
        // message being replayed.
        e.RevealWholeMessage();
        reading::Guard(e, guard::kAfterClick);
        if (e.GetTextObject()) e.GetTextObject()->colorOverride = false;
        JumpMode(mode::kReading);
    }
}

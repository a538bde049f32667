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
    if (e.namePlates) e.namePlates->ReleaseAll();
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    if (e.mesNext) e.mesNext->Start(false);
    if (e.buttons) e.buttons->SetStateAll(0);
}

void DrawHistoryPage(CScenarioEngine& e, CPlane* target) {
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.nameString);
}

}  // namespace

mode::ModeNo CAdvMode12::ReturnTarget() const {
    return engine->gameVars && engine->gameVars->GetReturnMode() == mode::kReplayReading ? mode::kReplayReading
                                                                                         : mode::kReading;
}

void CAdvMode12::OnInit() {
    CScenarioEngine& e = *engine;
    PrepareWindow(e);
    if (e.buttons && e.gameVars) {
        const int pressed = mode::Number(e.gameVars->GetReturnMode());
        if (pressed >= 0 && pressed < 6) e.buttons->SetStateAt(pressed, 2);
    }
    if (e.messageText) {
        e.messageText->colorOverride = true;
        e.messageText->overrideColor = e.backlogColor;
    }
    const bool noGlyphs = reading::GlyphCount(e) == 0;
    // An empty history first gets the state on the screen, so there is
    // always a newest entry to come back to.
    if (e.stateHistory.empty()) e.stateHistory.push_back(e.CaptureState());
    position_ = e.stateHistory.size();
    e.RestoreState(e.stateHistory.back(), true, false);
    if (noGlyphs) {
        e.stateHistory.push_back(e.CaptureState());
        position_ = e.stateHistory.size();
    }
    if (e.gameVars) e.gameVars->SetBaseMode(mode::kRewind);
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
    const bool forward = reading::LeftPush(mouse.get());
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const bool replay = e.gameVars && e.gameVars->GetReturnMode() == mode::kReplayReading;
    const int rewindButton =
        replay ? static_cast<int>(ReplayButton::kRewind) : static_cast<int>(ReadingButton::kRewind);
    if (e.buttons && e.buttons->GetButton(rewindButton).GetGui().IsClicked()) {
        // The entry before the position is the one shown; the first entry
        // stays the oldest that can be shown.
        if (position_ >= 2 && position_ <= e.stateHistory.size()) {
            --position_;
            e.RestoreState(e.stateHistory[position_ - 1], true, false);
        }
        reading::Guard(e, guard::kAfterClick);
    }
    if (forward) {
        reading::Guard(e, guard::kAfterClick);
        if (position_ < e.stateHistory.size()) {
            e.RestoreState(e.stateHistory.back(), false, true);
            // The history is cut back to the message shown last; the page on
            // the screen is the newest one again, so its state closes the
            // history and a save made next restores this page.
            e.stateHistory.resize(position_);
            e.stateHistory.push_back(e.CaptureState());
        }
        if (e.messageText) e.messageText->colorOverride = false;
        JumpMode(ReturnTarget());
    } else if (leave) {
        if (!e.stateHistory.empty()) e.RestoreState(e.stateHistory.back(), true, false);
        reading::Guard(e, guard::kAfterClick);
        if (e.gameVars) e.gameVars->SetBaseMode(mode::kReading);
        if (e.messageText) e.messageText->colorOverride = false;
        JumpMode(ReturnTarget());
        if (e.baseMode == mode::kChoice) {
            e.AdvanceMessage(false);
            reading::DropNewestState(e);
        }
    }
}

void CAdvMode13::OnInit() {
    CScenarioEngine& e = *engine;
    PrepareWindow(e);
    if (e.messageText) {
        e.messageText->colorOverride = true;
        e.messageText->overrideColor = 0x0000FFFF;
        e.messageText->Layout(true);
    }
    auto& history = e.stateHistory;
    if (history.size() >= 2) {
        const CScenarioState* newest = history[history.size() - 1].get();
        const CScenarioState* before = history[history.size() - 2].get();
        if (newest && before && newest->Name() == before->Name() && newest->textPosition < before->textPosition) {
            history.pop_back();
        }
    }
    if (e.gameVars) e.gameVars->SetBaseMode(mode::kHistoryReplay);
    e.baseMode = mode::kHistoryReplay;
}

void CAdvMode13::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    if (e.mesNext) e.mesNext->Update();
    reading::StepReveal(e);
}

void CAdvMode13::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    DrawHistoryPage(e, target);
    if (e.mesNext && target) e.mesNext->Draw(target->get());
    DrawWindowMarks(e, target);
    reading::DrawMessage(e, target, e.gameVars && e.gameVars->GetFlag(flag::kVoicesOff) != 0);
}

void CAdvMode13::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool advance = reading::ControlHeld(key.get()) || reading::LeftPush(mouse.get());
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    // The running scene compared with the replay's mode number, as it always
    // was: no scene of that number runs the engine, so this is reading.
    const mode::ModeNo target =
        e.gameVars && scene::Number(e.gameVars->GetRunningScene()) == mode::Number(mode::kReplayReading)
            ? mode::kReplayReading
            : mode::kReading;
    if (advance) {
        if (e.messageShown) {
            const std::size_t before = e.stateHistory.size();
            e.AdvanceMessage(false);
            if (e.stateHistory.size() > before) {
                smart_ptr<CScenarioState> dropped = e.stateHistory.back();
                e.stateHistory.pop_back();
                if (!e.stateHistory.empty() && reading::SamePlace(dropped.get(), e.stateHistory.back().get())) {
                    e.reveal.current = e.reveal.end;
                    reading::Guard(e, guard::kAfterClick);
                    if (e.messageText) e.messageText->colorOverride = false;
                    JumpMode(target);
                }
            }
        } else {
            reading::RevealAll(e);
        }
    }
    if (leave) {
        if (!e.stateHistory.empty()) e.RestoreState(e.stateHistory.back(), false, false);
        e.reveal.current = e.reveal.end;
        reading::Guard(e, guard::kAfterClick);
        if (e.messageText) e.messageText->colorOverride = false;
        JumpMode(mode::kReading);
    }
}

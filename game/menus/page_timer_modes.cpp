#include "game/menus/page_timer_modes.h"

#include <algorithm>

#include "frame/scene_control.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/shell/text_loader.h"

void CPageTimerMode::StartTimer(int period) {
    pageTimer_ = MakeSmart<CCounter>();
    // A period below one frame would never wrap; one page a frame is the
    // fastest there is.
    pageTimer_->Set(0, std::max(period, 1), 1);
    pageTimer_->Reset();
}

void CPageTimerMode::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    pageTimer_->Inc();
    e.messageShown = pageTimer_->ended;
}

void CPageTimerMode::DrawPage(CPlane* target, bool withText) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.nameString);
    if (withText) e.DrawMessageText(target);
}

void CAdvMode2::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.namePlates) e.namePlates->ReleaseAll();
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    if (e.mesNext) e.mesNext->Start(false);
    StartTimer(e.skipFrames);
    if (e.buttons) {
        e.buttons->SetStateAt(ReadingButton::kAutoPlay, 0);
        e.buttons->CallIfState2(2);
    }
    if (e.gameVars) e.gameVars->SetBaseMode(mode::kSkip);
    e.baseMode = mode::kSkip;
}

void CAdvMode2::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool leftClick = reading::LeftPush(mouse.get());
    const bool stop = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    if (e.buttons && e.buttons->GetButton(ReadingButton::kMessageSpeed).GetGui().IsClicked()) {
        reading::CycleMessageSpeed(e);
        reading::Guard(e, guard::kSpeedChange);
    }
    const bool button2 = e.buttons && e.buttons->GetButton(ReadingButton::kSkip).GetGui().IsClicked();
    if (!leftClick && !stop && !button2) {
        if (e.messageShown) reading::AdvancePage(e);
        return;
    }
    e.reveal.current = e.reveal.end;
    reading::Guard(e, guard::kAfterClick);
    JumpMode(mode::kReading);
}

void CAdvMode10::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    if (e.mesNext) e.mesNext->Start(false);
    StartTimer(e.gameVars ? e.gameVars->GetFlag(flag::kScriptAutoPlayFrames) : 1);
    if (e.gameVars && e.gameVars->GetReturnMode() == mode::kReading) e.SetMessageSpeed(reading::MessageSpeed(e));
}

void CAdvMode10::OnDraw(CPlane* target) {
    DrawPage(target, !engine->gameVars || engine->gameVars->GetFlag(flag::kScriptAutoPlayEnded) == 0);
}

void CAdvMode10::OnInput(smart_ptr<CKeyBase>&, smart_ptr<CMouse>&) {
    CScenarioEngine& e = *engine;
    if (!e.messageShown) return;
    const std::size_t before = e.stateHistory.size();
    e.AdvanceMessage(false);
    const bool appended = e.stateHistory.size() > before;
    if (e.baseMode == mode::kHistoryReplay) {
        // The history replay: the new page's state is taken off again; when
        // it is where the history already was, the replay has caught up.
        if (!appended) return;
        smart_ptr<CScenarioState> newest = e.stateHistory.back();
        e.stateHistory.pop_back();
        if (!e.stateHistory.empty() && reading::SamePlace(newest.get(), e.stateHistory.back().get())) {
            e.reveal.current = e.reveal.end;
            reading::Guard(e, guard::kAfterClick);
            JumpMode(mode::kReading);
        }
        return;
    }
    if (appended && (e.scriptAutoPlay || reading::GlyphCount(e) == 0)) e.stateHistory.pop_back();
}

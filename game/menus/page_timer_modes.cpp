/*
 * Turns pages by a frame counter instead of by the reader's clicks. Each mode's OnInit starts the
 * counter, OnMove advances it and copies its end flag into the engine's message-shown flag, and
 * OnInput turns the page when that flag is set. The glyph reveal is not stepped here, so pages are
 * drawn whole. The two modes differ in where the period comes from, in what ends them and in which
 * pages stay in the state history.
 */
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

// Makes a new counter, so entering a mode again starts a full period. OnMove uses the counter
// untested, so OnInit must call this first.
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
    // The flag is written in each frame, so it is cleared again between two page turns.
    e.SetMessageShown(pageTimer_->ended);
}

void CPageTimerMode::DrawPage(CPlane* target, bool withText) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.GetNameString());
    if (withText) e.DrawMessageText(target);
}

void CAdvMode2::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetNamePlateList()) e.GetNamePlateList()->ReleaseAll();
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    if (e.GetMesNext()) e.GetMesNext()->Start(false);
    // The period is read once here; a click on the speed button during the skip does not change
    // the running timer.
    StartTimer(e.GetSkipFrames());
    if (e.GetButtonList()) {
        e.GetButtonList()->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kDisabled);
        e.GetButtonList()->CallIfState2(2);
    }
    if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kSkip);
    e.SetBaseMode(mode::kSkip);
}

void CAdvMode2::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool leftClick = reading::LeftPush(mouse.get());
    const bool stop = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    if (e.GetButtonList() && e.GetButtonList()->GetButton(ReadingButton::kMessageSpeed).GetGui().IsClicked()) {
        reading::CycleMessageSpeed(e);
        reading::Guard(e, guard::kSpeedChange);
    }
    const bool button2 = e.GetButtonList() && e.GetButtonList()->GetButton(ReadingButton::kSkip).GetGui().IsClicked();
    // Without a request to stop, the mode goes on and turns a page only in a frame where the timer
    // has ended.
    if (!leftClick && !stop && !button2) {
        if (e.IsMessageShown()) reading::AdvancePage(e);
        return;
    }
    // The reveal was not stepped while skipping, so it is completed before the reading mode takes
    // over.
    e.RevealWholeMessage();
    reading::Guard(e, guard::kAfterClick);
    JumpMode(mode::kReading);
}

void CAdvMode10::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    if (e.GetMesNext()) e.GetMesNext()->Start(false);
    // A flag value of 0 is raised to 1 by StartTimer, which gives one page a frame.
    StartTimer(e.GetGameVars() ? e.GetGameVars()->GetFlag(flag::kScriptAutoPlayFrames) : 1);
    if (e.GetGameVars() && e.GetGameVars()->GetReturnMode() == mode::kReading)
        e.SetMessageSpeed(reading::MessageSpeed(e));
}

void CAdvMode10::OnDraw(CPlane* target) {
    // Once the ended flag is set, the picture and the name plate are still drawn but the text is
    // left out.
    DrawPage(target, !engine->GetGameVars() || engine->GetGameVars()->GetFlag(flag::kScriptAutoPlayEnded) == 0);
}

void CAdvMode10::OnInput(smart_ptr<CKeyBase>&, smart_ptr<CMouse>&) {
    CScenarioEngine& e = *engine;
    if (!e.IsMessageShown()) return;
    const std::size_t before = e.GetStateHistory().size();
    e.AdvanceMessage(false);
    const bool appended = e.GetStateHistory().size() > before;
    if (e.GetBaseMode() == mode::kHistoryReplay) {
        // The history replay: the new page's state is taken off again; when
        // it is where the history already was, the replay has caught up.
        if (!appended) return;
        // The pointer keeps the new state for the comparison after the drop. With 8 states before
        // the advance, the ninth is taken off and compared with the eighth.
        smart_ptr<CScenarioState> newest = e.GetStateHistory().back();
        e.DropNewestPage();
        // The empty test comes first because back() must not be called on an empty history.
        if (!e.GetStateHistory().empty() && reading::SamePlace(newest.get(), e.GetStateHistory().back().get())) {
            e.RevealWholeMessage();
            reading::Guard(e, guard::kAfterClick);
            JumpMode(mode::kReading);
        }
        return;
    }
    // Pages turned by the scenario's own auto-play are not kept in the history, nor are pages
    // without glyphs.
    if (appended && (e.IsScriptAutoPlay() || reading::GlyphCount(e) == 0)) e.DropNewestPage();
}

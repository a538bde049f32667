/*
 * Reads the story on without the player: the move step decides whether the current page is
 * finished and leaves the answer in the engine's message-shown flag, and the input step turns the
 * page when it finds the flag set. The move must therefore come before the input in a frame. A
 * voice sets the pace while it plays; otherwise the wait counter made at initialisation does.
 */
#include "game/menus/auto_play_mode.h"

#include "frame/scene_control.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/gui_frame.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/shell/text_loader.h"

void DrawWindowMarks(CScenarioEngine& engine, CPlane* target) {
    for (const smart_ptr<CGUIFrame>& mark : engine.GetMarks()) {
        if (mark) mark->Draw(target);
    }
}

void CAdvMode1::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetNamePlateList()) e.GetNamePlateList()->ReleaseAll();
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    if (e.GetMesNext()) e.GetMesNext()->Start(false);
    // The frame count is read here, so a changed setting counts from the next initialisation on.
    wait_ = MakeSmart<CCounter>();
    wait_->Set(0, e.GetAutoPlayFrames(), 1);
    wait_->Reset();
    if (e.GetButtonList()) {
        e.GetButtonList()->SetStateAt(ReadingButton::kSkip, ButtonState::kDisabled);
        e.GetButtonList()->CallIfState2(1);
    }
    // The choice mode reads this value to come back to auto-play after a pick. The engine's own
    // base mode is a separate value and is left alone, because OnInput uses it to find the way
    // out.
    if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kAutoPlay);
}

void CAdvMode1::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    switch (e.PollVoice()) {
        // The end of a voice releases the page in the same frame, however many glyphs are revealed
        // by then.
        case VoiceStatus::kJustEnded:
            wait_->Reset();
            e.SetMessageShown(true);
            break;
        case VoiceStatus::kPlaying:
            e.SetMessageShown(false);
            reading::StepRevealCounter(e);
            break;
        default: {
            // Taken before the reveal step, so the wait starts one frame after the last glyph has
            // come up.
            const int shown = e.GetRevealed();
            reading::StepRevealCounter(e);
            if (shown >= reading::GlyphCount(e)) {
                wait_->Inc();
                e.SetMessageShown(wait_->ended);
            } else {
                e.SetMessageShown(false);
            }
            break;
        }
    }
}

void CAdvMode1::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.GetNameString());
    DrawWindowMarks(e, target);
    reading::DrawMessage(e, target);
}

void CAdvMode1::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool stop = reading::LeftPush(mouse.get());
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const bool button0 =
        e.GetButtonList() && e.GetButtonList()->GetButton(ReadingButton::kMessageSpeed).GetGui().IsClicked();
    const bool button1 =
        e.GetButtonList() && e.GetButtonList()->GetButton(ReadingButton::kAutoPlay).GetGui().IsClicked();
    if (button0) {
        reading::CycleMessageSpeed(e);
        reading::Guard(e, guard::kSpeedChange);
    }
    // A speed change alone does not leave the mode, so the page can still turn in that frame.
    if (!stop && !leave && !button1) {
        if (e.IsMessageShown()) reading::AdvancePage(e);
        return;
    }
    reading::Guard(e, guard::kAfterClick);
    e.RevealWholeMessage();
    mode::ModeNo next = e.GetBaseMode();
    // The choice mode leaves the engine's base mode at kChoice. Jumping there would start the
    // choice mode, so the stored return mode is used instead.
    if (next == mode::kChoice) next = e.GetGameVars() ? e.GetGameVars()->GetReturnMode() : mode::kReading;
    JumpMode(next);
}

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
    for (const smart_ptr<CGUIFrame>& mark : engine.marks) {
        if (mark) mark->Draw(target);
    }
}

void CAdvMode1::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.namePlates) e.namePlates->ReleaseAll();
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    if (e.mesNext) e.mesNext->Start(false);
    wait_ = MakeSmart<CCounter>();
    wait_->Set(0, e.autoPlayFrames, 1);
    wait_->Reset();
    if (e.buttons) {
        e.buttons->SetStateAt(ReadingButton::kSkip, 0);
        e.buttons->CallIfState2(1);
    }
    if (e.gameVars) e.gameVars->SetBaseMode(mode::kAutoPlay);
}

void CAdvMode1::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    switch (e.PollVoice()) {
        case 2:
            wait_->Reset();
            e.messageShown = true;
            break;
        case 1:
            e.messageShown = false;
            reading::StepRevealCounter(e);
            break;
        default: {
            const int shown = e.reveal.current;
            reading::StepRevealCounter(e);
            if (shown >= reading::GlyphCount(e)) {
                wait_->Inc();
                e.messageShown = wait_->ended;
            } else {
                e.messageShown = false;
            }
            break;
        }
    }
}

void CAdvMode1::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.nameString);
    DrawWindowMarks(e, target);
    reading::DrawMessage(e, target);
}

void CAdvMode1::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool stop = reading::LeftPush(mouse.get());
    const bool leave = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const bool button0 = e.buttons && e.buttons->GetButton(ReadingButton::kMessageSpeed).GetGui().IsClicked();
    const bool button1 = e.buttons && e.buttons->GetButton(ReadingButton::kAutoPlay).GetGui().IsClicked();
    if (button0) {
        reading::CycleMessageSpeed(e);
        reading::Guard(e, guard::kSpeedChange);
    }
    if (!stop && !leave && !button1) {
        if (e.messageShown) reading::AdvancePage(e);
        return;
    }
    reading::Guard(e, guard::kAfterClick);
    e.reveal.current = e.reveal.end;
    mode::ModeNo next = e.baseMode;
    if (next == mode::kChoice) next = e.gameVars ? e.gameVars->GetReturnMode() : mode::kReading;
    JumpMode(next);
}

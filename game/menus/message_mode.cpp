/*
 * Runs the mode in which the player reads the story page by page. OnInit puts the window parts,
 * button states and message speed into their reading setup. After that, OnMove steps the picture
 * and the reveal, OnDraw paints them, and OnInput turns clicks and keys into page advances, mode
 * jumps or setting changes. The engine's message-shown flag links the steps: StepReveal sets it
 * during OnMove, and OnInput reads it to choose between finishing the page and turning it. In the
 * same way overButtons_ carries the cursor test from OnInput to OnDraw.
 */
#include "game/menus/message_mode.h"

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/scene_control.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/part_group_links.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/shell/text_loader.h"
#include "graphics/plane.h"

void SetReadingButtons(CScenarioEngine& engine) {
    if (!engine.GetButtonList()) return;
    // Entry i is the picture of button i, so the order of the array matters.
    const int pictures[CButtonGroup::kCount] = {40, 56, 60, 64, PictureAreaButtonPicture(engine.GetGameVars().get()),
                                                76};
    for (int i = 0; i < CButtonGroup::kCount; ++i) engine.GetButtonList()->SetParamAt(i, pictures[i]);
}

bool BackToLastChoice(CScenarioEngine& engine) {
    const smart_ptr<CScenarioState> choice = engine.TakeLastChoicePage();
    // Without a choice the call ends before RestoreState, and OnInput then plays no sound and sets
    // no guard.
    if (!choice) return false;
    engine.RestoreState(choice, false, true);
    // The advance appends the state of the message after the choice point;
    // the history keeps only the choice state.
    const std::size_t before = engine.GetStateHistory().size();
    engine.AdvanceMessage(false);
    // The size test matters because an advance need not append. With 5 states before and 6 after,
    // the sixth is dropped; with still 5 after, a drop would remove a state that was there before.
    if (engine.GetStateHistory().size() > before) engine.DropNewestPage();
    return true;
}

void CAdvMessageMode::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetNamePlateList()) e.GetNamePlateList()->ReleaseAll();
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    SetReadingButtons(e);
    if (e.GetButtonList()) {
        // The common state goes first and the two exceptions after it; in the other order
        // SetStateAll would overwrite them.
        e.GetButtonList()->SetStateAll(ButtonState::kMomentary);
        e.GetButtonList()->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kLatching);
        e.GetButtonList()->SetStateAt(ReadingButton::kSkip, ButtonState::kLatching);
    }
    if (e.GetGameVars()) e.GetGameVars()->SetBaseMode(mode::kReading);
    if (e.GetTextObject()) {
        e.GetTextObject()->colorOverride = false;
        e.GetTextObject()->Layout(true);
    }
    e.StartHistory();
    e.SetBaseMode(mode::kReading);
    if (e.GetGameVars()) e.GetGameVars()->SetReturnMode(mode::kReading);
    e.SetMessageSpeed(reading::MessageSpeed(e));
    overButtons_ = false;
}

void CAdvMessageMode::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    // A jump's first page is a new page like one read on: quitting on it
    // and continuing must not go back to the page before the jump.
    if (!e.IsStopped() && e.TakeJumpPage()) {
        // IsStopped is tested first, so a stopped engine is not asked for its jump page and
        // nothing is saved.
        WriteResumeSave(e);
    }
    reading::MovePicture(e, target);
    if (e.GetMesNext()) e.GetMesNext()->Update();
    reading::StepReveal(e);
}

void CAdvMessageMode::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.GetNameString());
    if (e.GetMesNext() && target) e.GetMesNext()->Draw(target->get());
    reading::DrawMessage(e, target);
    // The cursor over one button brings up all six highlights, since overButtons_ does not say
    // which button it is. Button 3, for example, gets picture 239 + 3 = 242 at (564, 357).
    if (overButtons_ && target) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            reading::DrawSystemPicture(e, target, kFirstButtonHighlight + i, kButtonHighlightX[i],
                                       kButtonHighlightY[i]);
        }
    }
}

void CAdvMessageMode::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    // The pushes are read before the buttons are handled, so a guard time set by a button below
    // cannot change what this frame's click or menu request does.
    const bool leftClick = reading::LeftPush(mouse.get());
    const bool menuRequest = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());

    CButtonGroup* buttons = e.GetButtonList().get();
    if (buttons) {
        bool entered = false;
        overButtons_ = false;
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            CGUIFrame& frame = buttons->GetButton(i).GetFrame();
            entered = entered || frame.IsEntered();
            overButtons_ = overButtons_ || frame.IsInside();
        }
        if (entered) reading::PlayEffect(e, SoundEffect::kButtonHover);

        // The loop stops at the first button that was clicked or whose function key was pushed, so
        // at most one button acts in a frame and the lowest index wins. With F2 and F4 pushed
        // together, fired is 1 and F4 is ignored.
        int fired = -1;
        for (int i = 0; i < CButtonGroup::kCount && fired < 0; ++i) {
            if (buttons->GetButton(i).GetGui().IsClicked() || reading::FunctionKeyPush(key.get(), i)) fired = i;
        }
        const auto button = static_cast<ReadingButton>(fired);
        // When nothing fired, the value is still -1, matches no case and ends in default.
        switch (button) {
            case ReadingButton::kMessageSpeed:
                reading::CycleMessageSpeed(e);
                reading::Guard(e, guard::kSpeedChange);
                reading::PlayEffect(e, SoundEffect::kButtonPress);
                break;
            case ReadingButton::kAutoPlay:
            case ReadingButton::kSkip:
            case ReadingButton::kRewind:
                JumpMode(button == ReadingButton::kAutoPlay ? mode::kAutoPlay
                         : button == ReadingButton::kSkip   ? mode::kSkip
                                                            : mode::kRewind);
                reading::Guard(e, guard::kAfterClick);
                reading::PlayEffect(e, SoundEffect::kButtonPress);
                break;
            case ReadingButton::kPictureArea: {
                reading::PlayEffect(e, SoundEffect::kButtonPress);
                // The flag is toggled: 0 becomes 1, any other value becomes 0. The button's
                // picture is chosen after the store, because it is worked out from the same
                // variables.
                const bool wholeArea = e.GetGameVars() && e.GetGameVars()->GetFlag(flag::kWholePictureArea) == 0;
                if (e.GetGameVars()) e.GetGameVars()->SetWholePictureArea(wholeArea ? 1 : 0);
                buttons->SetParamAt(ReadingButton::kPictureArea, PictureAreaButtonPicture(e.GetGameVars().get()));
                reading::Guard(e, guard::kAfterClick);
                break;
            }
            case ReadingButton::kBackToChoice:
                if (BackToLastChoice(e)) {
                    reading::Guard(e, guard::kAfterClick);
                    reading::PlayEffect(e, SoundEffect::kButtonPress);
                }
                break;
            default: break;
        }
    }

    // The same input finishes a page that is still being revealed and turns one that is whole. A
    // held Ctrl passes this test in each frame, so it keeps finishing and turning pages until it
    // is let go.
    if (reading::ControlHeld(key.get()) || leftClick) {
        if (e.IsMessageShown()) {
            reading::AdvancePage(e);
            // The glyphs are counted after the advance, so the test is about the new page, not the
            // one just left.
            if (!e.IsStopped() && reading::GlyphCount(e) > 0) WriteResumeSave(e);
        } else {
            reading::RevealAll(e);
        }
    }

    // The menu comes after the page step, so a right click during a held Ctrl first finishes or
    // turns the page and then asks for the menu.
    if (menuRequest) {
        reading::Guard(e, guard::kMenuOpen);
        if (e.GetPartGroup()) RequestFullCaptureOf(*e.GetPartGroup());
        JumpMode(mode::kMenu);
        reading::PlayEffect(e, SoundEffect::kCancel);
        e.StopVoice();
    }
}

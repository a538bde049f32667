/*
 * Dims the running scene, holds it as a still picture and lets the player pick one of the choices
 * over it. The fade counter drives the mode: it counts up to the dim level, where OnMove takes the
 * snapshot and clears fading_, and a pick loads the chosen scenario and counts down again. While
 * fading_ is set the scene is drawn live and input is ignored; at level 0 OnInput asks for the
 * next reading mode. In between, OnInput also serves rewind, the return to the last choice and the
 * menu.
 */
#include "game/menus/choice_mode.h"

#include <string>

#include "frame/scene_control.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/menus/choice_button_row.h"
#include "game/menus/message_mode.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/part_group_links.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/transitions/game_screen.h"
#include "platform/diagnostics.h"

namespace {

// Shared by the fade in and the fade out, so that both run at the same pace.
constexpr int kFadeStep = 8;

}  // namespace

CAdvScenarioListMode::CAdvScenarioListMode() = default;
CAdvScenarioListMode::~CAdvScenarioListMode() = default;

void CAdvScenarioListMode::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);

    choiceCount_ = static_cast<int>(e.GetChoiceList().size());
    if (choiceCount_ > CChoiceButtonRow::kMaxChoices) {
        platform::ReportError(e.GetScenarioPath() + ": " + std::to_string(choiceCount_) +
                              " choices in one select block; the first " +
                              std::to_string(CChoiceButtonRow::kMaxChoices) + " are shown");
    }
    // The row cuts the count down to what it can hold, so its own Count() is the limit for the
    // loops, not choiceCount_.
    row_ = MakeSmart<CChoiceButtonRow>(choiceCount_);
    if (e.GetSelectButtonList()) {
        row_->SetPictureList(e.GetSelectButtonList());
        for (int i = 0; i < row_->Count(); ++i)
            row_->SetChoice(i, e.GetChoiceList()[static_cast<std::size_t>(i)].number,
                            e.GetChoiceAsker(static_cast<std::size_t>(i)));
    }
    if (e.GetMouse()) row_->SetMouse(e.GetMouse());
    // Has to follow SetPictureList, since the row refuses to be enabled without pictures.
    row_->SetEnabled(true);

    fade_.Set(0, game_screen::kDimLevel, kFadeStep);
    fade_.current = 0;
    fading_ = true;
    snapshot_ = CPlane();
    if (snapshot_) snapshot_->Resize(game_screen::kWidth, game_screen::kHeight);
    snapshotPending_ = true;
    // Auto-play checks for this value when it is left and then takes the return mode instead.
    e.SetBaseMode(mode::kChoice);

    // A choice met during a replay leaves the reading buttons and the message speed as they are.
    const bool fromReplay = e.GetGameVars() && e.GetGameVars()->GetReturnMode() == mode::kReplayReading;
    if (!fromReplay) {
        SetReadingButtons(e);
        e.SetMessageSpeed(reading::MessageSpeed(e));
    }
    if (e.GetButtonList()) {
        // Comes after SetReadingButtons, so that rewind and back-to-choice alone stay usable
        // whatever was set before.
        e.GetButtonList()->SetStateAll(ButtonState::kDisabled);
        e.GetButtonList()->SetStateAt(ReadingButton::kRewind, ButtonState::kLatching);
        e.GetButtonList()->SetStateAt(ReadingButton::kBackToChoice, ButtonState::kMomentary);
    }
}

// Paints the scene without the choice buttons or the window parts. The snapshot and the live
// frames of both fades share it, so the picture does not jump when one replaces the other.
void CAdvScenarioListMode::DrawScene(CPlane* target) {
    CScenarioEngine& e = *engine;
    e.DrawBackground(target, 1);
    e.DrawEffects(target, 0);
    e.DrawStandCharacters(target, 1);
    if (e.GetPopup() && target) e.GetPopup()->Draw(target->get());
    e.DrawEffects(target, 8);
}

void CAdvScenarioListMode::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    fade_.Step(true);
    // The picture moves during both fades and stands still while the player chooses.
    if (fading_) reading::MovePicture(e, target, false);
    if (fade_.current >= game_screen::kDimLevel - 1 && snapshotPending_) {
        fading_ = false;
        // The fade out starts at the dim level and meets the level test again; with the flag
        // already down it does not clear fading_ and open the input a second time.
        snapshotPending_ = false;
        // The snapshot is copied from the target, so the scene has to be drawn there first.
        DrawScene(target);
        if (snapshot_ && target && *target) {
            snapshot_->Clear(nullptr);
            snapshot_->BltMode13(target->get(), 0, 0, game_screen::kDimLevel);
        }
    }
    row_->Update(target);
    if (e.GetPartGroup()) e.GetPartGroup()->UpdateAll(target);
}

void CAdvScenarioListMode::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    const int v = fade_.current;
    // The still picture is already dimmed, so no fade is applied to it. Without a snapshot plane
    // the scene is drawn and dimmed afresh in each frame.
    if (v >= game_screen::kDimLevel - 1 && snapshot_ && target && *target) {
        (*target)->BltMode0(snapshot_.get(), 0, 0);
    } else {
        DrawScene(target);
        if (target && *target && v > 0) {
            // Keeps 255 - v from going below zero, which would turn into a huge unsigned value. At
            // level 40 the effect gets 215.
            if (v >= 255) {
                (*target)->Clear(nullptr);
            } else {
                (*target)->FadeEffect(static_cast<std::uint32_t>(255 - v), nullptr);
            }
        }
    }
    // Drawn after the dimming, so the buttons and window parts keep their full brightness.
    row_->Draw(target);
    if (e.GetPartGroup()) e.GetPartGroup()->DrawAll(target);
}

void CAdvScenarioListMode::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool menuRequest = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const bool fromReplay = e.GetGameVars() && e.GetGameVars()->GetReturnMode() == mode::kReplayReading;

    if (fading_) {
        // Level 0 ends the fade out. The fade in starts at 0 as well, so OnMove must have stepped
        // the counter before this test runs. Outside a replay the base mode in the game variables
        // decides, which lets auto-play go on after the choice.
        if (fade_.current == 0)
            JumpMode(fromReplay ? mode::kReplayReading
                                : (e.GetGameVars() ? e.GetGameVars()->GetBaseMode() : mode::kReading));
        return;
    }

    for (int i = 0; i < row_->Count(); ++i) {
        if (row_->IsEntered(i)) reading::PlayEffect(e, SoundEffect::kChoiceHover);
    }
    picked_ = row_->GetClicked();
    if (picked_ >= 0) {
        reading::PlayEffect(e, SoundEffect::kChoicePick);
        // The row has no more buttons than the list has entries, so the index is valid for the
        // list.
        const auto picked = static_cast<std::size_t>(picked_);
        e.LoadScenario(e.GetChoiceList()[picked].text, e.GetChoiceAsker(picked));
        // Closes the input again until the fade out is over; the jump to the next mode waits for
        // that, although the scenario is loaded at once.
        fading_ = true;
        fade_.Set(game_screen::kDimLevel, 0, kFadeStep);
        fade_.current = game_screen::kDimLevel;
        e.KeepChoicePage();
    }

    CButtonGroup* buttons = e.GetButtonList().get();
    if (buttons) {
        // Gathers the buttons into one flag, so the sound is asked for once however many were
        // entered.
        bool entered = false;
        for (int i = 0; i < CButtonGroup::kCount; ++i)
            entered = entered || buttons->GetButton(i).GetFrame().IsEntered();
        if (entered) reading::PlayEffect(e, SoundEffect::kButtonHover);
        if (buttons->GetButton(ReadingButton::kRewind).GetGui().IsClicked()) {
            reading::Guard(e, guard::kAfterClick);
            JumpMode(mode::kRewind);
            reading::PlayEffect(e, SoundEffect::kButtonPress);
        }
        // The click is tested first, so the story goes back on a click alone; the sound and the
        // mouse guard follow only when going back succeeded.
        if (buttons->GetButton(ReadingButton::kBackToChoice).GetGui().IsClicked() && BackToLastChoice(e)) {
            reading::PlayEffect(e, SoundEffect::kButtonPress);
            reading::Guard(e, guard::kAfterClick);
        }
    }

    // A choice inside a replay does not open the menu.
    if (!fromReplay && menuRequest) {
        reading::Guard(e, guard::kChoiceMenuOpen);
        if (e.GetPartGroup()) RequestFullCaptureOf(*e.GetPartGroup());
        JumpMode(mode::kMenu);
        reading::PlayEffect(e, SoundEffect::kCancel);
        e.StopVoice();
    }
}

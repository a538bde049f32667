/*
 * Implements three modes that work on the engine's shared parts and settings. The picture view
 * hides the parts and turns the whole-picture setting on, keeping the old value to give back on a
 * click, Esc or destruction. The cinema view steps the text reveal every frame, and its input
 * either completes the page or moves on to the next. The last mode does all its work in OnInit and
 * handles no frames or input of its own.
 */
#include "game/menus/window_modes.h"

#include "frame/scene_control.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/reading_row.h"
#include "game/transitions/game_screen.h"
#include "graphics/geometry.h"
#include "graphics/plane.h"

CAdvMode4::~CAdvMode4() { GiveBackPictureArea(); }

// hidden_ makes this run once for each OnInit: after a click has given the value back, the
// destructor finds it false and does not overwrite a setting changed in the meantime.
void CAdvMode4::GiveBackPictureArea() {
    if (!hidden_ || !engine || !engine->GetGameVars()) return;
    engine->GetGameVars()->SetWholePictureArea(keptWholePictureArea_);
    hidden_ = false;
}

void CAdvMode4::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(false);
    // Must be read before SetWholePictureArea(1) below, or the view's own 1 would be kept and
    // given back. The 0 used without game variables is never written, since hidden_ then stays
    // false.
    keptWholePictureArea_ = e.GetGameVars() ? e.GetGameVars()->GetFlag(flag::kWholePictureArea) : 0;
    if (e.GetGameVars()) {
        e.GetGameVars()->SetWholePictureArea(1);
        hidden_ = true;
    }
}

void CAdvMode4::OnMove(CPlane* target) { reading::MovePicture(*engine, target); }

void CAdvMode4::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    e.DrawBackground(target, 0);
    e.DrawEffects(target, 0);
    e.DrawStandCharacters(target, 0);
    if (e.GetPopup() && target) e.GetPopup()->Draw(target->get());
    // This second effects pass comes after the characters and the popup, so what it draws lies
    // over them.
    e.DrawEffects(target, 8);
    if (e.GetPartGroup()) e.GetPartGroup()->DrawAll(target);
}

void CAdvMode4::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    if (!reading::LeftPush(mouse.get()) && !reading::RightPush(mouse.get()) && !reading::EscapePush(key.get())) return;
    // The setting goes back before the jump is requested, so that the next mode does not start
    // with this view's value.
    GiveBackPictureArea();
    JumpMode(e.GetBaseMode());
}

void CAdvMode8::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    e.SetMessageSpeed(reading::MessageSpeed(e));
    picture_ = kFramePicture;
}

void CAdvMode8::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    if (e.GetPopup() && target) e.GetPopup()->Update(target->get());
    if (e.GetPartGroup()) e.GetPartGroup()->UpdateAll(target);
    if (e.GetMesNext()) e.GetMesNext()->Update();
    reading::StepReveal(e);
}

void CAdvMode8::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    e.DrawBackground(target, 0);
    // Limits the frame picture to the story band. It is drawn over the background but before the
    // popup, parts, name plate and text, which therefore stay on top of it.
    const Rect band{0, 8, game_screen::kWidth, 367};
    reading::DrawSystemPicture(e, target, picture_, 0, 0, &band);
    if (e.GetPopup() && target) e.GetPopup()->Draw(target->get());
    if (e.GetPartGroup()) e.GetPartGroup()->DrawAll(target);
    e.DrawNamePlate(target, e.GetNameString());
    if (e.GetMesNext() && target) e.GetMesNext()->Draw(target->get());
    reading::DrawMessage(e, target);
}

void CAdvMode8::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    // Control counts while held, so keeping it down passes this test on each call: one call
    // reveals the rest of the page, and a later one, once the message is shown, advances.
    if (!reading::ControlHeld(key.get()) && !reading::LeftPush(mouse.get())) return;
    if (e.IsMessageShown()) {
        reading::AdvancePage(e);
    } else {
        reading::RevealAll(e);
    }
}

void CAdvMode6::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    if (e.GetButtonList()) {
        e.GetButtonList()->SetStateAt(ReadingButton::kAutoPlay, ButtonState::kLatching);
        e.GetButtonList()->SetStateAt(ReadingButton::kSkip, ButtonState::kLatching);
    }
    if (e.GetGameVars()) e.GetGameVars()->SetFlag(flag::kBaseMode, mode::Number(mode::kReading));
    e.SetMessageSpeed(reading::MessageSpeed(e));
}

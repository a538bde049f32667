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
#include "graphics/geometry.h"
#include "graphics/plane.h"

CAdvMode4::~CAdvMode4() { GiveBackPictureArea(); }

void CAdvMode4::GiveBackPictureArea() {
    if (!hidden_ || !engine || !engine->gameVars) return;
    engine->gameVars->SetWholePictureArea(keptWholePictureArea_);
    hidden_ = false;
}

void CAdvMode4::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(false);
    keptWholePictureArea_ = e.gameVars ? e.gameVars->GetFlag(flag::kWholePictureArea) : 0;
    if (e.gameVars) {
        e.gameVars->SetWholePictureArea(1);
        hidden_ = true;
    }
}

void CAdvMode4::OnMove(CPlane* target) { reading::MovePicture(*engine, target); }

void CAdvMode4::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    e.DrawBackground(target, 0);
    e.DrawEffects(target, 0);
    e.DrawStandCharacters(target, 0);
    if (e.popup && target) e.popup->Draw(target->get());
    e.DrawEffects(target, 8);
    if (e.partGroup) e.partGroup->DrawAll(target);
}

void CAdvMode4::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    if (!reading::LeftPush(mouse.get()) && !reading::RightPush(mouse.get()) && !reading::EscapePush(key.get())) return;
    GiveBackPictureArea();
    JumpMode(e.baseMode);
}

void CAdvMode8::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    e.SetMessageSpeed(reading::MessageSpeed(e));
    picture_ = kFramePicture;
}

void CAdvMode8::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    if (e.popup && target) e.popup->Update(target->get());
    if (e.partGroup) e.partGroup->UpdateAll(target);
    if (e.mesNext) e.mesNext->Update();
    reading::StepReveal(e);
}

void CAdvMode8::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    e.DrawBackground(target, 0);
    const Rect band{0, 8, 640, 367};
    reading::DrawSystemPicture(e, target, picture_, 0, 0, &band);
    if (e.popup && target) e.popup->Draw(target->get());
    if (e.partGroup) e.partGroup->DrawAll(target);
    e.DrawNamePlate(target, e.nameString);
    if (e.mesNext && target) e.mesNext->Draw(target->get());
    reading::DrawMessage(e, target);
}

void CAdvMode8::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    if (!reading::ControlHeld(key.get()) && !reading::LeftPush(mouse.get())) return;
    if (e.messageShown) {
        reading::AdvancePage(e);
    } else {
        reading::RevealAll(e);
    }
}

void CAdvMode6::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    if (e.buttons) {
        e.buttons->SetStateAt(ReadingButton::kAutoPlay, 2);
        e.buttons->SetStateAt(ReadingButton::kSkip, 2);
    }
    if (e.gameVars) e.gameVars->SetFlag(flag::kBaseMode, mode::Number(mode::kReading));
    e.SetMessageSpeed(reading::MessageSpeed(e));
}

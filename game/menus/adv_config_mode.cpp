/*
 * Runs a settings screen as a story mode: entry drops the earlier screen and builds a new one only
 * if the engine has both part group and game variables.
 */
#include "game/menus/adv_config_mode.h"

#include "frame/scene_control.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/mode_numbers.h"

void CAdvConfigMode::OnInit() {
    screen_.reset();
    if (!engine->GetPartGroup() || !engine->GetGameVars()) return;
    screen_ = std::make_unique<CSettingsScreen>(*engine->GetPartGroup(), *engine->GetGameVars());
}

void CAdvConfigMode::OnMove(CPlane* target) {
    if (screen_ && screen_->OnMove(target) && owner) JumpMode(mode::kMenu);
}

void CAdvConfigMode::OnDraw(CPlane* target) {
    if (screen_) screen_->OnDraw(target);
}

/*
 * Shows a save or load dialog over the captured screen. Entry creates the data actions first,
 * because the derived mode's MakeDialog is handed them, and each later move turns the dialog's
 * answer into a jump or none.
 */
#include "game/menus/adv_data_modes.h"

#include "frame/scene_control.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_menu_mode.h"
#include "game/menus/engine_data_actions.h"
#include "game/shell/mode_numbers.h"

void CAdvDataMode::OnInit() {
    if (!engine->GetPartGroup() || !engine->GetGameVars()) return;
    CPartGroup& group = *engine->GetPartGroup();
    actions_ = std::make_unique<CEngineDataActions>(engine);
    dialog_ = MakeDialog(*actions_);
    background_ = CapturedScreen(group, false);
    ClearMessageArea(background_);
}

void CAdvDataMode::OnMove(CPlane* target) {
    if (!dialog_) return;
    const int answer = dialog_->OnMove(target);
    // -1 goes back to the menu and 1 goes on reading; with another answer the dialog stays where
    // it is.
    if (answer == -1 && owner) JumpMode(mode::kMenu);
    if (answer == 1 && owner) JumpMode(mode::kReading);
}

void CAdvDataMode::OnDraw(CPlane* target) {
    if (!target || !*target || !dialog_) return;
    (*target)->BltMode0(background_.get(), 0, 0);
    dialog_->OnDraw(target);
}

std::unique_ptr<CDataDialog> CAdvSaveMode::MakeDialog(IDataActions& actions) {
    return std::make_unique<CSaveDialog>(*engine->GetPartGroup(), *engine->GetGameVars(), actions, false);
}

std::unique_ptr<CDataDialog> CAdvLoadMode::MakeDialog(IDataActions& actions) {
    return std::make_unique<CLoadDialog>(*engine->GetPartGroup(), *engine->GetGameVars(), actions);
}

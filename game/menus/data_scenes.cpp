#include "game/menus/data_scenes.h"

#include <algorithm>

#include "game/engine/scenario_engine.h"
#include "game/menus/engine_data_actions.h"
#include "game/menus/menu_parts.h"
#include "game/shell/game_system.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/transitions/game_screen.h"

namespace {

CScenarioEngine* EngineOf(CPartGroup* group) { return group ? group->GetEngine().get() : nullptr; }

}  // namespace

void CDataScene::Open(std::unique_ptr<CDataDialog> dialog) {
    dialog_ = std::move(dialog);
    fade_ = 0;
    // A click opens this screen (the last page of a story, the title's
    // road): the player's next click, meant for the screen before, must not
    // save or load. The slots take clicks once the screen has faded in.
    if (partGroup) SetMouseGuard(*partGroup, kFadeFrames);
}

void CDataScene::OnMove(CPlane* target) {
    fade_ = std::min(255, fade_ + kFadeStep);
    if (!dialog_) return;
    const int answer = dialog_->OnMove(target);
    if (answer != 0) OnAnswer(answer);
}

void CDataScene::DrawBackground(CPlane* target, const Rect* part, int level) {
    if (!target || !*target || !partGroup || !partGroup->layerList0) return;
    CPlaneLoaderEx& backgrounds = *partGroup->layerList0;
    if (backgrounds.GetCount() < 1) return;
    CPlane picture = backgrounds.GetPlane(0);
    if (!picture) return;
    if (part) {
        const int x = part->left, y = part->top;
        (*target)->BltMode13(picture.get(), x, y, static_cast<std::uint32_t>(level), nullptr, part, nullptr, 0);
    } else {
        BltAuto(target->get(), picture.get(), 0, 0);
    }
}

void CDataScene::OnDraw(CPlane* target) {
    DrawBackground(target);
    if (dialog_) dialog_->OnDraw(target);
    if (fade_ < 255) DrawFade(target, 255 - fade_);
}

void CLoadScene::OnInit() {
    TakeCreationMessage();
    actions_ = std::make_unique<CEngineDataActions>(EngineOf(partGroup));
    Open(std::make_unique<CLoadDialog>(*partGroup, *gameVars, *actions_));
}

void CLoadScene::OnAnswer(int answer) {
    if (answer == 1) {
        gameVars->SetFlag(flag::kNewStory, 0);
        AnswerAndReturn(*this, {kSceneNo, scene::kMain});
    } else if (answer == -1) {
        AnswerAndReturn(*this, {kSceneNo, scene::kGameStart});
    }
}

// The screen the title left behind fades away.
void CLoadScene::DrawFade(CPlane* target, int level) {
    if (!target || !*target || !partGroup) return;
    const smart_ptr<CGameSystem> system = partGroup->GetGameSystem();
    const smart_ptr<CSurface> capture = system ? system->GetAt(CGameSystem::kCaptureSlot) : smart_ptr<CSurface>();
    if (capture)
        (*target)->BltMode13(capture.get(), 0, 0, static_cast<std::uint32_t>(level), nullptr, nullptr, nullptr, 0);
}

void CAfterSaveDataScene::OnInit() {
    TakeCreationMessage();
    CScenarioEngine* engine = EngineOf(partGroup);
    actions_ = std::make_unique<CEngineDataActions>(engine);
    Open(std::make_unique<CSaveDialog>(*partGroup, *gameVars, *actions_, true));
    // A save made here copies the state shown now: the histories start anew
    // from it.
    if (engine) {
        engine->ClearHistory();
        engine->PushHistory();
    }
}

void CAfterSaveDataScene::OnAnswer(int answer) {
    if (answer == -1) AnswerAndReturn(*this, {kSceneNo, scene::kEnd});
}

// The story picture's band fades in with the background over it.
void CAfterSaveDataScene::DrawFade(CPlane* target, int level) {
    const Rect band{0, 8, game_screen::kWidth, 367};
    DrawBackground(target, &band, level);
}

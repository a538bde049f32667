#include "game/shell/placeholder_scene.h"

#include "frame/scene_control.h"
#include "game/shell/game_main.h"
#include "graphics/plane.h"

namespace {

constexpr int kLabelX = 40;
constexpr int kLabelY = 216;
// Long enough for the rest of this move step and the next frame's snapshot.
constexpr int kClickUsedFrames = 2;

// The screen the calling thread's planes are bound to; null without one.
CScreenBinding* ThreadScreen() {
    smart_ptr<CPlaneFactory>* factory = CThreadLocalPlaneFactory.GetRef();
    return factory && *factory ? (*factory)->GetScreen() : nullptr;
}

}  // namespace

void CPlaceholderScene::OnMove(CPlane*) {
    if (!gameMain) return;
    smart_ptr<CMouse> mouse = gameMain->GetMouse();
    if (!mouse || !mouse->IsPushLButton()) return;
    // The click is used up here: the scenes that follow in this same move
    // step read the same snapshot and must not take it as their own.
    mouse->SetGuardTime(kClickUsedFrames);
    Answer();
}

void CPlaceholderScene::OnDraw(CPlane* target) {
    if (!target || !*target) return;
    if (!label_) {
        label_ = MakeSmart<CTextSurface>(ThreadScreen());
        label_->font.SetSize(24);
        label_->font.SetColor(0xFFFFFF);
        label_->font.SetBackColor(0x404040);
        label_->font.SetTextFormat("シーン %d（未作成）　クリックで次へ", sceneNo_);
        label_->RenderPlain();
    }
    const Point at{kLabelX, kLabelY};
    BltParam param;
    param.dstPoint = &at;
    (*target)->Blt(BltOp_Copy, label_->GetSurfaceInfo(), &param, nullptr);
}

void CPlaceholderScene::Answer() {
    CSerialize& message = *creationMessage;
    message.SetStoring(true);
    std::int32_t values[2] = {sceneNo_, 5};
    message.Serialize(values[0]).Serialize(values[1]);
    owner->ReturnScene();
}

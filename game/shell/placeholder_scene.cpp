#include "game/shell/placeholder_scene.h"

#include "frame/scene_control.h"

void CPlaceholderScene::OnMove(CPlane*) {
    // Input reaches scenes through the game-main object; the click that ends
    // this scene is read there once the frame loop owns a mouse.
}

void CPlaceholderScene::OnDraw(CPlane*) {}

void CPlaceholderScene::Answer() {
    CSerialize& message = *creationMessage;
    message.SetStoring(true);
    std::int32_t values[2] = {sceneNo_, 5};
    message.Serialize(values[0]).Serialize(values[1]);
    owner->ReturnScene();
}

#pragma once
// The scene that stands in for a scene number whose scene is not built: it
// shows its number and, on a click, ends with an answer that leads back to
// the title, so every scene number can be reached and left.

#include "game/shell/scene_base.h"

class CPlaceholderScene : public CScene {
public:
    explicit CPlaceholderScene(int sceneNo) : sceneNo_(sceneNo) {}

    void OnInit() override { TakeCreationMessage(); }
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetSceneNo() const { return sceneNo_; }
    // Rewrites the creation message as {own number, 5} and returns: every
    // rule of the dispatcher then leads to the title or to the scene's own
    // fixed successor.
    void Answer();

private:
    int sceneNo_;
};

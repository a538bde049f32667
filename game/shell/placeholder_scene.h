#pragma once
// The scene that stands in for a scene number whose scene is not built: it
// shows its number and, on a click, ends with an answer that leads back to
// the title, so every scene number can be reached and left.

#include "frame/smart_ptr.h"
#include "game/shell/scene_base.h"
#include "graphics/text_surface.h"

class CPlaceholderScene : public CScene {
public:
    explicit CPlaceholderScene(int sceneNo) : sceneNo_(sceneNo) {}

    void OnInit() override { TakeCreationMessage(); }
    // A left click (through the game main's mouse) answers.
    void OnMove(CPlane* target) override;
    // Writes the scene's number on the target.
    void OnDraw(CPlane* target) override;

    int GetSceneNo() const { return sceneNo_; }
    // Rewrites the creation message as {own number, 5} and returns: every
    // rule of the dispatcher then leads to the title or to the scene's own
    // fixed successor.
    void Answer();

private:
    int sceneNo_;
    smart_ptr<CTextSurface> label_;
};

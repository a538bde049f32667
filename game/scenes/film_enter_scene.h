#pragma once
// Scene 24: about eight seconds into the film. The cinema's hall dissolves
// into the screen, the view zooms into a small film frame while the film
// runs and a motion trail builds up, and the picture whitens to full white.
// It returns without answering: the routing opens the main scene.

#include "game/scenes/film_zoom_scene.h"

class CFilmEnterScene : public CFilmZoomScene {
public:
    static constexpr int kSceneNo = 24;

    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
};

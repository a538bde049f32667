#pragma once
// Scene 34: out of the film, the reverse of the way in. The view starts close
// on the film frame of the screen picture under a white flash, widens to the
// whole picture with motion trails while the flash fades, and dissolves into
// the hall. It takes no input and answers {34, 33}: the film's end follows.

#include "game/scenes/film_zoom_scene.h"

class CFilmEscapeScene : public CFilmZoomScene {
public:
    static constexpr int kSceneNo = 34;

    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
};

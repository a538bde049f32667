#pragma once
// Scene 24: about eight seconds into the film. The cinema's hall dissolves
// into the screen, the view zooms into a small film frame while the film
// runs and a motion trail builds up, and the picture whitens to full white.
// It returns without answering: the routing opens the main scene.

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CFilmEnterScene : public CScene {
public:
    static constexpr int kSceneNo = 24;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }

private:
    int m_state = 0;
    // Two a frame; the first zoom frame sets it to 1.
    int m_frame = 0;
    CPlane m_zoom;
    CPlane m_trail;
    bool m_firstZoomFrame = true;
};

#pragma once
// Scene 34: out of the film, the reverse of the way in. The view starts close
// on the film frame of the screen picture under a white flash, widens to the
// whole picture with motion trails while the flash fades, and dissolves into
// the hall. It takes no input and answers {34, 33}: the film's end follows.

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CFilmEscapeScene : public CScene {
public:
    static constexpr int kSceneNo = 34;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }

private:
    int m_state = 0;
    int m_frame = 0;
    CPlane m_zoom;
    CPlane m_trail;
    bool m_firstZoomFrame = true;
};

#pragma once
// What the two film scenes share: the way into the film and the way out of
// it both zoom between the cinema's screen picture and a small film frame,
// drawing through a zoom plane and a plane of motion trails, in states that
// count their frames two a frame.

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CFilmZoomScene : public CScene {
public:
    // Takes the creation message, makes the film tables and the two
    // full-screen planes, and starts at state 0.
    void OnInit() override;

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }

protected:
    // The hall and the screen among the system backgrounds, and the whole
    // screen as a size.
    static constexpr int kHall = 46;
    static constexpr int kScreen = 47;

    int m_state = 0;
    int m_frame = 0;
    CPlane m_zoom;
    CPlane m_trail;
    bool m_firstZoomFrame = true;
};

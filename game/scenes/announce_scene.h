#pragma once
// Scene 29: the announcement after the tech scenario. To music 5 it shows an
// opening picture, four pages with their help line and a closing picture,
// 90 frames each, then marks the announcement seen (system flag 3) and
// returns; the title follows.

#include "game/shell/scene_base.h"

class CAnnounceScene : public CScene {
public:
    static constexpr int kSceneNo = 29;
    static constexpr int kPageFrames = 90;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetPage() const { return m_page; }

private:
    int m_state = 0;
    int m_frame = 0;
    int m_page = 0;
};

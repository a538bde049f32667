#pragma once
// CWarningScene: the full-screen warning after the logo. The same fade in,
// hold and fade out as the logo, then a return to the startup scene, whose
// routing opens the title. A left click skips it once the system data has
// been saved, and during the fade-out any left click does.

#include <cstdint>

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CWarningScene : public CScene {
public:
    static constexpr int kSceneNo = 3;
    static constexpr const char* kWarningFile = "./interface/keikoku/keikoku.bmp";

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }
    int GetLevel() const { return m_level; }

private:
    std::int32_t m_state = 0;
    std::int32_t m_frame = 0;
    std::int32_t m_level = 0;
    CPlane m_plane{smart_ptr<CSurface>()};
};

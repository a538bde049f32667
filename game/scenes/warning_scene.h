#pragma once
// CWarningScene: the full-screen warning after the logo. The same fade in,
// hold and fade out as the logo, then a return to the startup scene, whose
// routing opens the title. A left click skips it once the system data has
// been saved, and during the fade-out any left click does.

#include "game/scenes/fade_machine.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CWarningScene : public CScene {
public:
    static constexpr int kSceneNo = 3;
    static constexpr const char* kWarningFile = "./interface/keikoku/keikoku.bmp";

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

private:
    // Frames per state {start, fade in, hold, fade out, end}.
    static constexpr int kDurations[5] = {1, 60, 90, 60, 1};
    CFadeMachine m_fade{kDurations[1], kDurations[2], kDurations[3]};
    CPlane m_plane{smart_ptr<CSurface>()};
};

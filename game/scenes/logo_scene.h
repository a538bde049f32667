#pragma once
// CTitleLogoScene: the first screen of the game. The logo fades in over a
// fixed background, holds, fades out, and the scene returns to the startup
// scene, whose routing opens the warning next. Once the system data has been
// saved a left click cuts it short.

#include "game/scenes/fade_machine.h"
#include "game/shell/scene_base.h"
#include "graphics/plane.h"

class CTitleLogoScene : public CScene {
public:
    static constexpr int kSceneNo = 2;
    static constexpr const char* kBackgroundFile = "./interface/rogo/rogo_back.bmp";
    static constexpr const char* kLogoFile = "./interface/rogo/rogo.bmp";
    static constexpr int kLogoX = 192;
    static constexpr int kLogoY = 192;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    int GetState() const { return m_fade.GetState(); }
    int GetFrame() const { return m_fade.GetFrame(); }

private:
    // Frames per state {start, fade in, hold, fade out, end}.
    static constexpr int kDurations[5] = {1, 60, 90, 60, 1};
    CFadeMachine m_fade{kDurations[1], kDurations[2], kDurations[3]};
    enum Plane { kBackgroundPlane = 0, kLogoPlane = 1 };
    CPlane m_planes[2] = {CPlane(smart_ptr<CSurface>()), CPlane(smart_ptr<CSurface>())};
};

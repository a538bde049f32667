#pragma once
// CTitleLogoScene: the first screen of the game. The logo fades in over a
// fixed background, holds, fades out, and the scene returns to the startup
// scene, whose routing opens the warning next. Once the system data has been
// saved a left click cuts it short.

#include <cstdint>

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

    int GetState() const { return m_state; }
    int GetFrame() const { return m_frame; }
    int GetLevel() const { return m_level; }

private:
    std::int32_t m_state = 0;
    std::int32_t m_frame = 0;
    std::int32_t m_level = 0;
    CPlane m_planes[2] = {CPlane(smart_ptr<CSurface>()), CPlane(smart_ptr<CSurface>())};  // background, logo
};

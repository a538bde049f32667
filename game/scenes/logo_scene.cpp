#include "game/scenes/logo_scene.h"

#include "frame/scene_control.h"
#include "game/scenes/logo_timing.h"
#include "game/shell/game_main.h"
#include "game/shell/game_vars.h"

using namespace logo_timing;

namespace {

// A new plane holding the picture; a picture that does not load leaves the
// plane without one, and blits from it draw nothing.
CPlane LoadPlane(const char* fileName) {
    CPlane plane;
    plane->Load(fileName);
    return plane;
}

}  // namespace

void CTitleLogoScene::OnInit() {
    TakeCreationMessage();
    m_state = kStart;
    m_frame = 0;
    m_planes[0] = LoadPlane(kBackgroundFile);
    m_planes[1] = LoadPlane(kLogoFile);
}

void CTitleLogoScene::OnMove(CPlane*) {
    ++m_frame;
    const auto skip = [this] {
        if (!gameVars || gameVars->IsFlag128Clear() || !gameMain) return false;
        smart_ptr<CMouse> mouse = gameMain->GetMouse();
        return mouse && mouse->IsPushLButton();
    };
    switch (m_state) {
    case kStart:
        m_level = 255;
        m_frame = 0;
        m_state = kFadeIn;
        [[fallthrough]];
    case kFadeIn:
        m_level = m_frame * 255 / kDurations[kFadeIn];
        if (m_frame > kDurations[kFadeIn]) m_frame = 0, m_state = kHold;
        if (skip()) m_frame = 0, m_state = kEnd;
        break;
    case kHold:
        m_level = 255;
        if (m_frame > kHoldFrames) m_frame = 0, m_state = kFadeOut;
        if (skip()) m_frame = 0, m_state = kEnd;
        break;
    case kFadeOut:
        m_level = 255 - m_frame * 255 / kFadeOutFrames;
        if (m_frame > kFadeOutFrames) m_frame = 0, m_state = kEnd;
        if (skip()) m_frame = 0, m_state = kEnd;
        break;
    case kEnd:
        m_level = 255;
        owner->ReturnScene();
        break;
    }
}

void CTitleLogoScene::OnDraw(CPlane* target) {
    if (!target || !*target) return;
    CSurface& screen = **target;
    screen.BltMode0(m_planes[0].get(), 0, 0);
    if (m_state == kFadeIn || m_state == kFadeOut) {
        screen.BltMode13(m_planes[1].get(), kLogoX, kLogoY, static_cast<std::uint32_t>(m_level));
    } else if (m_state == kHold) {
        screen.BltMode13(m_planes[1].get(), kLogoX, kLogoY, 255);
    }
}

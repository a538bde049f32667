#include "game/scenes/warning_scene.h"

#include "frame/scene_control.h"
#include "game/scenes/logo_timing.h"
#include "game/shell/game_main.h"
#include "game/shell/game_vars.h"

using namespace logo_timing;

void CWarningScene::OnInit() {
    TakeCreationMessage();
    m_state = kStart;
    m_frame = 0;
    m_plane = CPlane();
    m_plane->Load(kWarningFile);
}

void CWarningScene::OnMove(CPlane*) {
    ++m_frame;
    const auto leftPush = [this] {
        if (!gameMain) return false;
        smart_ptr<CMouse> mouse = gameMain->GetMouse();
        return mouse && mouse->IsPushLButton();
    };
    const auto skip = [&] { return gameVars && !gameVars->IsFlag128Clear() && leftPush(); };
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
        // The frame that ends the hold makes no skip test.
        if (m_frame > kHoldFrames) {
            m_frame = 0, m_state = kFadeOut;
        } else if (skip()) {
            m_frame = 0, m_state = kEnd;
        }
        break;
    case kFadeOut:
        m_level = 255 - m_frame * 255 / kFadeOutFrames;
        if (m_frame > kFadeOutFrames) m_frame = 0, m_state = kEnd;
        // The fade-out gives way to any left click, saved system data or not.
        if (leftPush()) m_frame = 0, m_state = kEnd;
        break;
    case kEnd:
        m_level = 255;
        owner->ReturnScene();
        break;
    }
}

void CWarningScene::OnDraw(CPlane* target) {
    if (!target || !*target) return;
    // Drawn over whatever the screen holds: nothing is cleared first.
    if (m_state == kFadeIn || m_state == kFadeOut) {
        (*target)->BltMode13(m_plane.get(), 0, 0, static_cast<std::uint32_t>(m_level));
    } else if (m_state == kHold) {
        (*target)->BltMode13(m_plane.get(), 0, 0, 255);
    }
}

/*
 * Plays a timed series of pictures with music and then returns by itself. OnMove counts frames and
 * steps m_state from start through opening, inner pages and closing to the end, while OnDraw picks
 * the picture and help for the current state. No input is read here, so only the frame count moves
 * the scene on.
 */
#include "game/scenes/announce_scene.h"

#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"

namespace {

constexpr int kMusic = 5;
constexpr int kPages = 4;
constexpr int kOpeningPicture = 124;
constexpr int kFirstPagePicture = 116;
constexpr int kClosingPicture = 126;
constexpr int kPageHelp = 31;
constexpr int kClosingHelp = 32;

}  // namespace

void CAnnounceScene::OnInit() {
    TakeCreationMessage();
    m_state = 0;
    m_frame = 0;
    m_page = 0;
    scene_parts::ShowHelp(partGroup, true);
}

void CAnnounceScene::OnMove(CPlane*) {
    ++m_frame;
    switch (m_state) {
        case 0:
            scene_parts::PlayMusic(partGroup, kMusic);
            m_frame = 0;
            m_state = 1;
            break;
        case 1:
        case 3:
            if (m_frame >= kPageFrames) {
                m_frame = 0;
                // Takes state 1 to 2 and state 3 to 4; 4 has no case of its own and ends the scene
                // through the default branch.
                ++m_state;
            }
            break;
        case 2:
            if (m_frame >= kPageFrames) {
                m_frame = 0;
                // Pages run from 0 to 3; when the last one's time is up m_page becomes 4 and the
                // closing picture follows.
                if (++m_page >= kPages) m_state = 3;
            }
            break;
        default:
            scene_parts::StopMusic(partGroup);
            if (gameVars) gameVars->SetFlag(flag::kAnnouncementSeen, 1);
            ReturnWithoutAnswer(*this);
            break;
    }
}

void CAnnounceScene::OnDraw(CPlane* target) {
    CPlaneLoaderEx* pictures = scene_parts::SystemBackgrounds(partGroup);
    switch (m_state) {
        case 1: BltMode1(target, scene_parts::Picture(pictures, kOpeningPicture), 0, 0); break;
        case 2:
            // Page pictures lie two numbers apart: pages 0 to 3 show 116, 118, 120 and 122.
            BltMode1(target, scene_parts::Picture(pictures, kFirstPagePicture + 2 * m_page), 0, 0);
            scene_parts::SetHelp(partGroup, kPageHelp);
            scene_parts::DrawHelp(partGroup, target);
            break;
        case 3:
            BltMode1(target, scene_parts::Picture(pictures, kClosingPicture), 0, 0);
            scene_parts::SetHelp(partGroup, kClosingHelp);
            scene_parts::DrawHelp(partGroup, target);
            break;
        default: break;
    }
}

/*
 * Asks a yes/no question in three states: start, asking and answer. OnMove leaves asking once a
 * button is pressed or a cancel is accepted, and acts on m_choice in the following call. OnDraw
 * shows the box and buttons only while asking, so the frame in between has just the backdrop.
 */
#include "game/scenes/confirm_scene.h"

#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/single_button.h"
#include "game/shell/game_data.h"
#include "game/shell/game_main.h"
#include "game/shell/game_system.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "platform/clock.h"

namespace {

struct DialogButton {
    int picture;
    int x;
    int y;
};
// The order matters: the index becomes m_choice, where 0 quits and 1 returns to the title.
constexpr DialogButton kButtons[2] = {{152, 235, 211}, {156, 331, 211}};
// In the counter's units, not frames. It reads 1 after the first move and gains two on each later
// one, so it first passes 15, at 17, on the ninth.
constexpr int kCancelAfter = 15;

}  // namespace

void CConfirmScene::OnInit() {
    TakeCreationMessage();
    m_state = kStart;
    m_frame = 0;
    for (int i = 0; i < 2; ++i)
        SetUpSingleButton(m_buttons[i], scene_parts::SharedButtonPictures(partGroup), kButtons[i].picture,
                          kButtons[i].x, kButtons[i].y, scene_parts::Mouse(*this), ButtonState::kMomentary);
}

void CConfirmScene::OnMove(CPlane* target) {
    ++m_frame;
    if (m_state == kStart) {
        m_frame = 0;
        m_state = kAsking;
    }
    if (m_state == kAsking) {
        ++m_frame;
        for (int i = 0; i < 2; ++i) {
            m_buttons[i].Update(target);
            if (IsEntered(m_buttons[i])) scene_parts::PlaySound(partGroup, SoundEffect::kYesNoHover);
            if (m_buttons[i].FindPressed() == 0) {
                scene_parts::PlaySound(partGroup, SoundEffect::kYesNoPress);
                m_choice = i;
                m_frame = 0;
                m_state = kAnswer;
                break;
            }
        }
        // The state is tested again so that a button pressed in this same frame wins over a
        // cancel.
        if (m_state == kAsking && scene_parts::IsCancel(*this)) {
            scene_parts::PlaySound(partGroup, SoundEffect::kCancel);
            // An early cancel is heard but leaves the dialog open.
            if (m_frame > kCancelAfter) {
                m_choice = 1;
                m_state = kAnswer;
            }
        }
        return;
    }
    if (m_choice == 0) {
        AnswerAndReturn(*this, {kSceneNo, kQuitScene});
        // Blocks the calling thread, and comes after the answer has been given.
        platform::SleepMs(kQuitPauseMs);
    } else {
        AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
    }
}

void CConfirmScene::OnDraw(CPlane* target) {
    smart_ptr<CGameSystem> system = gameMain ? gameMain->GetGameSystem() : smart_ptr<CGameSystem>();
    // Level 128 is about half of 255, the level at which the CG view's fade is complete.
    if (system) BltMode13(target, CPlane(system->GetAt(1)), 0, 0, 128);
    if (m_state != kAsking) return;
    CPlaneLoaderEx* pictures = scene_parts::SystemBackgrounds(partGroup);
    BltMode1(target, scene_parts::Picture(pictures, kFramePicture), 192, 128);
    BltMode1(target, scene_parts::Picture(pictures, kQuestionPicture), 212, 148);
    for (CButtonList& button : m_buttons) button.Draw(target);
}

/*
 * Runs the choice of a heroine as a small state machine: two short waits, the choosing itself, a
 * pause once something is chosen, then the answer. OnMove keeps m_index, which OnDraw uses to pick
 * the picture and the last state turns into a destination. The button row is read only while
 * choosing, so clicks during the waits do nothing here.
 */
#include "game/scenes/heroine_select_scene.h"

#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/side_button_row.h"
#include "game/shell/button_list.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

namespace {

constexpr const char* kBackground = "./res/bg/b_06m.bmp";
constexpr int kBack = 4;

// Heroines 1 to 4, back, and an unused sixth button; the help of button i
// is i + 1.
const CSideButtonRow& Row() {
    static const CSideButtonRow row({{{128, ButtonState::kMomentary, 1},
                                      {132, ButtonState::kMomentary, 2},
                                      {136, ButtonState::kMomentary, 3},
                                      {140, ButtonState::kMomentary, 4},
                                      {144, ButtonState::kMomentary, 5},
                                      {0, ButtonState::kDisabled, 0}}},
                                    SideRowSounds{.enter = SoundEffect::kButtonHover,
                                                  .choose = SoundEffect::kButtonPress,
                                                  .cancel = SoundEffect::kCancel,
                                                  .guard = 0});
    return row;
}

}  // namespace

std::string CHeroineSelectScene::HeroinePicture(int h) {
    // h is used as an index unchecked, so callers must keep it within the heroine keys.
    return std::string("./res/sc/") + HeroineCgKeys[h] + "_0_0.voz";
}

void CHeroineSelectScene::OnInit() {
    TakeCreationMessage();
    m_state = kWait0;
    m_frame = 0;
    m_index = -1;
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) Row().Apply(*row);
    scene_parts::SetScreenTitle(partGroup, 0);
    scene_parts::SetAll(partGroup, true);
    for (int h = 0; h < kHeroineCount; ++h) {
        m_planes[h] = CPlane();
        if (!m_planes[h].IsNull()) m_planes[h]->Load(HeroinePicture(h));
    }
    // The heroines' planes come first, so a heroine count above 4 would make this plane overwrite
    // one.
    m_planes[kBackgroundPlane] = CPlane();
    if (!m_planes[kBackgroundPlane].IsNull()) m_planes[kBackgroundPlane]->Load(kBackground);
    m_help = 0;
    scene_parts::SetHelp(partGroup, m_help);
    scene_parts::ShowHelp(partGroup, true);
}

void CHeroineSelectScene::OnMove(CPlane* target) {
    ++m_frame;
    switch (m_state) {
        case kWait0:
        case kWait1:
        case kChosen:
            // Each of these states lasts two moves: m_frame is 1 on the first and 2 on the second,
            // which resets it. From entry, moves 1 to 4 are the waits and choosing starts on move
            // 5.
            if (m_frame > 1) {
                m_frame = 0;
                ++m_state;
            }
            return;
        case kChoosing: {
            scene_parts::UpdateParts(partGroup, target);
            CButtonGroup* row = scene_parts::ButtonRow(partGroup);
            if (!row) return;
            // Found afresh on each move, so the picture goes when the pointer leaves; a choice
            // below overrides it.
            m_index = -1;
            for (int i = 0; i <= kBack; ++i)
                if (IsHovered(*row, i)) m_index = i;
            const SideRowInput input = Row().Step(*row, m_help, scene_parts::SoundEffects(partGroup),
                                                  scene_parts::Mouse(*this), scene_parts::Keys(*this));
            scene_parts::SetHelp(partGroup, m_help);
            if (input.chosen >= 0 && input.chosen <= kBack) {
                m_index = input.chosen;
                m_frame = 0;
                m_state = kChosen;
            }
            return;
        }
        default:
            // Index 2 answers {9, event select, 2}; index 4, the back button, goes to the title.
            if (m_index >= 0 && m_index < kHeroineCount)
                AnswerAndReturn(*this, {kSceneNo, scene::kEventSelect, m_index});
            else
                AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
            return;
    }
}

void CHeroineSelectScene::OnDraw(CPlane* target) {
    // During the pause after a choice only the parts are drawn, without background or heroine.
    if (m_state == kChosen) {
        scene_parts::DrawParts(partGroup, target);
        return;
    }
    if (m_state == kAnswer) return;
    BltMode0(target, m_planes[kBackgroundPlane], 0, 0);
    if (m_index >= 0 && m_index < kHeroineCount) BltMode13(target, m_planes[m_index], 128, 0, 255);
    scene_parts::DrawParts(partGroup, target);
    if (m_index != -1) scene_parts::DrawHelp(partGroup, target);
}

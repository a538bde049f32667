/*
 * Runs a menu of four heroine buttons with a live preview. Each frame the button row is stepped
 * first, hovering then sets the heroine and background that OnDraw shows, and a click packs
 * background, picture and heroine index into one flag before the scene answers. The hovered
 * heroine and the page of each one outlive the frame, so the preview stays up while the pointer
 * travels to the page button.
 */
#include "game/scenes/memory_select_scene.h"

#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "graphics/surface.h"

const MemoryHeroine MemoryHeroineTable[4] = {{18, 0, 7}, {19, 72, 5}, {36, 112, 5}, {29, 152, 4}};

const SideButtonTable CMemorySelectScene::kButtons = {{
    {292, ButtonState::kMomentary, 105},  // heroine 1
    {296, ButtonState::kMomentary, 106},  // heroine 2
    {300, ButtonState::kMomentary, 107},  // heroine 3
    {304, ButtonState::kMomentary, 108},  // heroine 4
    {308, ButtonState::kMomentary, 109},  // next page of the preview
    {4, ButtonState::kMomentary, 110},    // title
}};

std::int32_t PackMemoryChoice(int background, int preview, int heroine) {
    // The parts stay separate only while preview and heroine each fit in 0..255; the table's
    // largest preview is 152 + 8 * 3 = 176. Heroine 1 on page 2 gives 19 * 65536 + 88 * 256 + 1 =
    // 1267713.
    return background * 65536 + preview * 256 + heroine;
}

int CMemorySelectScene::PreviewPicture(int h) const {
    return MemoryHeroineTable[h].firstPreview + 8 * m_page[static_cast<std::size_t>(h)];
}

void CMemorySelectScene::OnInit() {
    TakeCreationMessage();
    m_helpText = 111;
    OpenMenuScreen(partGroup, m_row, 6, m_helpText);
    // Has to follow OpenMenuScreen, which applies the row's table and its momentary states.
    // Without gameVars all four heroines stay disabled.
    for (int i = 0; i < 4; ++i) EnableRowButton(partGroup, i, gameVars && gameVars->IsHeroineEndingSeen(i));
    m_hoverHeroine = -1;
    m_bgPicture = kNoPreviewBackground;
    m_page = {};
}

void CMemorySelectScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        for (int i = 0; i < 4; ++i) {
            // A disabled heroine is skipped, so she cannot be previewed before her ending was
            // seen. When no heroine is hovered, both members keep their last values.
            if (row->GetStateAt(i) != ButtonState::kDisabled && IsHovered(*row, i)) {
                m_bgPicture = MemoryHeroineTable[i].background;
                m_hoverHeroine = i;
            }
        }
    }
    if (input.chosen >= 0 && input.chosen <= 3) {
        const int h = input.chosen;
        if (gameVars) gameVars->SetFlag(flag::kMemoryChoice, PackMemoryChoice(m_bgPicture, PreviewPicture(h), h));
        AnswerAndReturn(*this, {kSceneNo, scene::kBookmark});
    } else if (input.chosen == 4 && m_hoverHeroine != -1) {
        int& page = m_page[static_cast<std::size_t>(m_hoverHeroine)];
        // Wraps within her own page count: heroine 3 has 4 pages and goes 0, 1, 2, 3, 0. The test
        // for -1 above keeps both table lookups in range before the first hover.
        page = (page + 1) % MemoryHeroineTable[m_hoverHeroine].pages;
    } else if (input.chosen == 5) {
        AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
    }
    if (input.cancel) AnswerAndReturn(*this, {kSceneNo, scene::kTitle});
}

void CMemorySelectScene::OnDraw(CPlane* target) {
    BltMode0(target, scene_parts::Picture(scene_parts::Backgrounds(partGroup), m_bgPicture), 0, 0);
    if (m_hoverHeroine != -1 && partGroup && target && !target->IsNull()) {
        CPlane preview = scene_parts::Picture(partGroup->layerList1.get(), PreviewPicture(m_hoverHeroine));
        int w = 0, h = 0;
        // The picture is centred on x = 320, so one 200 wide starts at 220. It is left out when it
        // has no surface or its size cannot be read.
        if (!preview.IsNull() && preview->GetSurfaceInfo() && preview->GetSize(&w, &h) == 0)
            (*target)->BltAuto(preview.get(), 320 - w / 2, 0);
    }
    DrawMenuOverlay(partGroup, target);
}

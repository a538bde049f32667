/*
 * Shows one heroine's episodes as a paged grid and hands the chosen one to the album scene. OnInit
 * turns the stored entry into a heroine and page, SetPage fills the slots, and OnMove stores the
 * entry of a clicked, unlocked item before it leaves. Entries are numbered 10 * heroine + episode,
 * both from 0, and the flag, the items and the page arithmetic all depend on that numbering.
 */
#include "game/scenes/album_select_scene.h"

#include "frame/mouse.h"
#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const int AlbumHeroineCounts[4] = {10, 10, 10, 8};

const SideButtonTable CAlbumSelectScene::kButtons = {{
    {292, ButtonState::kMomentary, 139},  // heroine 1
    {296, ButtonState::kMomentary, 140},  // heroine 2
    {300, ButtonState::kMomentary, 141},  // heroine 3
    {304, ButtonState::kMomentary, 142},  // heroine 4
    {360, ButtonState::kMomentary, 143},  // the heroine's other page
    {4, ButtonState::kMomentary, 144},    // extras menu
}};

void CAlbumSelectScene::SetPage(int h, int p) {
    m_heroine = h;
    m_page = p;
    for (int k = 0; k < 8; ++k) {
        // For heroine index 1 on page 1, slots 0 and 1 hold episodes 8 and 9; slots 2 to 7 reach
        // 10 or more and are hidden.
        const int n = p * 8 + k;
        const bool shown = n < AlbumHeroineCounts[h];
        smart_ptr<CSelectItem> item;
        if (gameVars) {
            const GridPosition at = shown ? SelectGridPositions[k] : GridPosition{0, 0};
            // A hidden slot still gets an item, with entry 0 as a filler; slots are null only
            // without game variables.
            item = MakeSmart<CAlbumItem>(partGroup, *gameVars, scene_parts::Mouse(*this), shown ? 10 * h + n : 0, at.x,
                                         at.y);
            item->SetVisible(shown);
        }
        m_items[static_cast<std::size_t>(k)] = item;
    }
}

void CAlbumSelectScene::OnInit() {
    TakeCreationMessage();
    m_helpText = 145;
    OpenMenuScreen(partGroup, m_row, 11, m_helpText);
    // The system data may hold anything here: what is not an episode opens
    // heroine 1's first page.
    int v = gameVars ? gameVars->GetFlag(flag::kAlbumEntry) : 0;
    if (!CAlbumItem::IsEntry(v)) v = 0;
    // Entry 19 opens heroine index 1 on page 9 / 8 = 1, while entry 17 opens her page 0.
    SetPage(v / 10, (v % 10) / 8);
}

void CAlbumSelectScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    for (int k = 0; k < 8; ++k) {
        CSelectItem* item = GetItem(k);
        if (!item || !item->IsVisible()) continue;
        item->Update(target);
        if (item->GetButton().FindPressed() == 0 && item->IsUnlocked()) {
            if (gameVars) gameVars->SetFlag(flag::kAlbumEntry, 10 * m_heroine + m_page * 8 + k);
            AnswerAndReturn(*this, {kSceneNo, scene::kAlbum});
        }
    }
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    if (input.chosen >= 0 && input.chosen <= 3) SetPage(input.chosen, 0);
    // The XOR flips between pages 0 and 1. A heroine with only eight episodes has no second page,
    // so the button does nothing for her.
    if (input.chosen == 4 && AlbumHeroineCounts[m_heroine] > 8) SetPage(m_heroine, m_page ^ 1);
    if (input.chosen == 5) AnswerAndReturn(*this, {kSceneNo, scene::kExtraMenu});
    if (input.cancel) AnswerAndReturn(*this, {kSceneNo, scene::kExtraMenu});
}

void CAlbumSelectScene::OnDraw(CPlane* target) {
    DrawMenuBackground(partGroup, target);
    for (const auto& item : m_items)
        if (item) item->Draw(target);
    DrawMenuOverlay(partGroup, target);
}

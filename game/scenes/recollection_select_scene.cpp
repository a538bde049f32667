/*
 * Shows the recollections as a paged grid of eight slots and hands the chosen one to the replay
 * scene through a flag. SetPage fills the slots for m_page, OnMove turns a press on an unlocked
 * item into the flag and the answer, and the side row handles paging and the other menu screens.
 * The number of an entry is page * 8 + slot throughout, and OnInit reverses this to reopen the
 * page last used.
 */
#include "game/scenes/recollection_select_scene.h"

#include "frame/mouse.h"
#include "game/scenes/completion_counters.h"
#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const SideButtonTable CRecollectionSelectScene::kButtons = {{
    {8, ButtonState::kMomentary, 132},    // next page
    {12, ButtonState::kMomentary, 133},   // previous page
    {312, ButtonState::kMomentary, 134},  // CG gallery
    {320, ButtonState::kMomentary, 135},  // music room
    {328, ButtonState::kMomentary, 136},  // skits
    {4, ButtonState::kMomentary, 137},    // title
}};

namespace {

// Runs parallel to kButtons: the two paging buttons have -1 because they lead to no scene, the
// others hold the number of the scene they open.
constexpr int kButtonTargets[CButtonGroup::kCount] = {-1, -1, 14, 22, 17, 5};

}  // namespace

void CRecollectionSelectScene::SetPage(int p) {
    m_page = p;
    // Page 5 holds only entry 5 * 8 + 0 = 40, so one slot is filled there.
    const int n = p >= kLastPage ? 1 : 8;
    for (int k = 0; k < n; ++k) {
        // Without game variables the slot is left empty, so users of GetItem have to check for
        // null.
        smart_ptr<CSelectItem> item;
        if (gameVars)
            item = MakeSmart<CRecollectionItem>(partGroup, *gameVars, scene_parts::Mouse(*this), p * 8 + k,
                                                SelectGridPositions[k].x, SelectGridPositions[k].y);
        m_items[static_cast<std::size_t>(k)] = item;
    }
    // These slots may still hold items of the page shown before. Hiding them also makes OnMove
    // skip them, so they cannot be chosen.
    for (int k = n; k < 8; ++k)
        if (m_items[static_cast<std::size_t>(k)]) m_items[static_cast<std::size_t>(k)]->SetVisible(false);
}

void CRecollectionSelectScene::OnInit() {
    TakeCreationMessage();
    m_helpText = 138;
    OpenMenuScreen(partGroup, m_row, 9, m_helpText);
    // A number the system data holds outside the recollections opens the
    // first page.
    const int chosen = gameVars ? gameVars->GetFlag(flag::kRecollection) : 0;
    // Entry 19 opens page 19 / 8 = 2, where it sits in slot 3.
    SetPage(chosen >= 0 && chosen < CRecollectionItem::kCount ? chosen / 8 : 0);
    if (gameVars) {
        // The gallery, music room and skits buttons are enabled only when their counter is not 0.
        EnableRowButton(partGroup, 2, CountCGsSeen(*gameVars) != 0);
        EnableRowButton(partGroup, 3, CountMarksSet(*gameVars) != 0);
        EnableRowButton(partGroup, 4, CountHeroineEndingsSeen(*gameVars) != 0);
    }
}

void CRecollectionSelectScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    for (int k = 0; k < 8; ++k) {
        CSelectItem* item = GetItem(k);
        if (!item || !item->IsVisible()) continue;
        item->Update(target);
        // A press on a locked item is ignored.
        if (item->GetButton().FindPressed() == 0 && item->IsUnlocked()) {
            if (gameVars) {
                // Slot 3 on page 2 stores 2 * 8 + 3 = 19, the number the replay scene reads back
                // from this flag.
                gameVars->SetFlag(flag::kRecollection, m_page * 8 + k);
                gameVars->InitGameVars();
            }
            if (CMouse* mouse = scene_parts::Mouse(*this)) mouse->SetGuardTime(guard::kCellChosen);
            AnswerAndReturn(*this, {kSceneNo, scene::kRecollection});
        }
    }
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    const int page = StepPagedRow(*this, kSceneNo, input, m_page, kLastPage, kButtonTargets);
    // Rebuilt only on a change; doing it every frame would replace the items and lose their state.
    if (page != m_page) SetPage(page);
}

void CRecollectionSelectScene::OnDraw(CPlane* target) {
    DrawMenuBackground(partGroup, target);
    for (const auto& item : m_items)
        if (item) item->Draw(target);
    DrawMenuOverlay(partGroup, target);
}

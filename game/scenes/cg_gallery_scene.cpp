/*
 * Runs the gallery as pages of cells that are rebuilt whenever the page changes. OnInit restores
 * the page from the system flags, and SetPage makes the cells and writes the page back. Each frame
 * OnMove steps the cells first and the side button row after them; a chosen cell leaves its group
 * number in a flag, which the CG view reads when it opens.
 */
#include "game/scenes/cg_gallery_scene.h"

#include "frame/mouse.h"
#include "game/scenes/completion_counters.h"
#include "game/scenes/extra_menu_scene.h"
#include "game/scenes/menu_screen.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"

const SideButtonTable CCGGalleryScene::kButtons = {{
    {8, ButtonState::kMomentary, 119},    // next page
    {12, ButtonState::kMomentary, 120},   // previous page
    {316, ButtonState::kMomentary, 121},  // recollections
    {320, ButtonState::kMomentary, 122},  // music room
    {324, ButtonState::kMomentary, 123},  // album
    {4, ButtonState::kMomentary, 124},    // title
}};

namespace {

// Answers of buttons 2..5.
constexpr int kButtonTargets[CButtonGroup::kCount] = {-1, -1, 15, 22, 16, 5};

}  // namespace

void CCGGalleryScene::CreatePictures() { m_pictures = MakeSmart<CCGGalleryPictures>(); }

void CCGGalleryScene::SetPage(int p) {
    m_page = p;
    // Cells number the groups straight through the pages: cell 3 of page 2 is group 8 * 2 + 3 =
    // 19. Without game variables the cells stay null, which is why the other methods test each
    // cell before using it.
    for (int k = 0; k < kCells; ++k) {
        smart_ptr<CCGThumbItem> cell;
        if (gameVars)
            cell = MakeSmart<CCGThumbItem>(partGroup, *gameVars, scene_parts::Mouse(*this), m_pictures, kCells * p + k,
                                           CellX(k), CellY(k));
        m_items[static_cast<std::size_t>(k)] = cell;
    }
    if (gameVars) gameVars->SetFlag(flag::kGalleryPage, p);
}

void CCGGalleryScene::OnInit() {
    TakeCreationMessage();
    m_helpText = 125;
    OpenMenuScreen(partGroup, m_row, 8, m_helpText);
    // Must come before SetPage, since each cell takes the picture store when it is made. Page
    // changes keep the same store, so its pictures are not read again.
    CreatePictures();
    // The page comes from the system data: anything but a page of the
    // gallery opens the first one.
    int page = gameVars ? gameVars->GetFlag(flag::kGalleryPage) : 0;
    if (page < 0 || page >= kPages) page = 0;
    SetPage(page);
    if (gameVars) {
        // The buttons to the recollections, music room and album open only when there is something
        // to show there.
        EnableRowButton(partGroup, 2, CountRecollectionsSeen(*gameVars) != 0);
        EnableRowButton(partGroup, 3, CountMarksSet(*gameVars) != 0);
        EnableRowButton(partGroup, 4, CountUnlocked(*gameVars) != 0);
    }
}

void CCGGalleryScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    for (int k = 0; k < kCells; ++k) {
        CCGThumbItem* cell = GetCell(k);
        if (!cell || !cell->IsVisible()) continue;
        cell->Update(target);
        // A locked cell is still updated and drawn, but a press on it is ignored.
        if (cell->GetSeen() != 0 && cell->GetButton().FindPressed() == 0) {
            // Stored before the answer because the view takes its group from this flag, not from
            // the answer.
            if (gameVars) gameVars->SetFlag(flag::kCgGroup, kCells * m_page + k);
            if (CMouse* mouse = scene_parts::Mouse(*this)) mouse->SetGuardTime(guard::kCellChosen);
            AnswerAndReturn(*this, {kSceneNo, scene::kCgView});
        }
    }
    const SideRowInput input = StepMenuRow(*this, m_row, m_helpText);
    const int page = StepPagedRow(*this, kSceneNo, input, m_page, kPages - 1, kButtonTargets);
    // Rebuilding loads eight thumbnails, so it happens only when the page really changed.
    if (page != m_page) SetPage(page);
}

void CCGGalleryScene::OnDraw(CPlane* target) {
    DrawMenuBackground(partGroup, target);
    for (const auto& cell : m_items)
        if (cell) cell->Draw(target);
    DrawMenuOverlay(partGroup, target);
}

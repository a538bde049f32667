/*
 * Shared steps of the menu-type scenes, kept free of state: the caller owns the row, the help
 * number and the page and passes them in. A scene opens the screen once, steps the row each frame,
 * acts on the returned input and draws the overlay last, over its own pictures.
 */
#include "game/scenes/menu_screen.h"

#include "frame/mouse.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"

void OpenMenuScreen(CPartGroup* group, const CSideButtonRow& row, int title, int help) {
    if (CButtonGroup* buttons = scene_parts::ButtonRow(group)) row.Apply(*buttons);
    scene_parts::SetAll(group, true);
    scene_parts::SetScreenTitle(group, title);
    scene_parts::SetHelp(group, help);
    scene_parts::ShowHelp(group, true);
}

void EnableRowButton(CPartGroup* group, int i, bool enabled) {
    if (CButtonGroup* buttons = scene_parts::ButtonRow(group))
        buttons->SetStateAt(i, enabled ? ButtonState::kMomentary : ButtonState::kDisabled);
}

SideRowInput StepMenuRow(const CScene& scene, const CSideButtonRow& row, int& help) {
    CPartGroup* group = scene.GetPartGroup();
    SideRowInput input;
    if (CButtonGroup* buttons = scene_parts::ButtonRow(group)) {
        input = row.Step(*buttons, help, scene_parts::SoundEffects(group), scene_parts::Mouse(scene),
                         scene_parts::Keys(scene));
    } else if (scene_parts::IsCancel(scene)) {
        // Without a row there is no Step to report a cancel, so it is read here and the mouse
        // guard set by hand; the screen can still be left.
        input.cancel = true;
        if (CMouse* mouse = scene_parts::Mouse(scene)) mouse->SetGuardTime(guard::kAfterClick);
    }
    scene_parts::SetHelp(group, help);
    return input;
}

void DrawMenuBackground(CPartGroup* group, CPlane* target, int n) {
    BltMode0(target, scene_parts::Picture(scene_parts::SystemBackgrounds(group), n), 0, 0);
}

void DrawMenuOverlay(CPartGroup* group, CPlane* target) {
    scene_parts::DrawParts(group, target);
    scene_parts::DrawHelp(group, target);
}

int StepPagedRow(CScene& scene, int sceneNo, const SideRowInput& input, int page, int lastPage,
                 const int (&targets)[CButtonGroup::kCount]) {
    if (input.chosen == 0 && page < lastPage) ++page;
    if (input.chosen == 1 && page > 0) --page;
    // Entries 0 and 1 of targets are never read, as those two buttons turn pages. On the last page
    // button 0 leaves page unchanged, as button 1 does on page 0.
    if (input.chosen >= 2) AnswerAndReturn(scene, {sceneNo, targets[input.chosen]});
    if (input.cancel) AnswerAndReturn(scene, {sceneNo, scene::kTitle});
    return page;
}

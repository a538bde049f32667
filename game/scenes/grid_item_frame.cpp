/*
 * Builds the frame button of a grid item, and loads, tests and draws the item's picture. A failed
 * load is not reported here: LoadItemPicture returns its plane either way, and both draw functions
 * ask HasPicture and skip a plane that has no size.
 */
#include "game/scenes/grid_item_frame.h"

#include "game/scenes/scene_blt.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"

smart_ptr<CButtonList> MakeItemFrame(CPartGroup* parts, CMouse* mouse, int x, int y, bool enabled) {
    auto button = MakeSmart<CButtonList>();
    button->SetPartParams(mouse);
    button->Add(parts ? parts->messageList : smart_ptr<CPlaneLoaderEx>());
    button->SetVisible(true);
    button->SetParam(kItemFramePictureBase);
    button->SetPos(x, y);
    button->SetState(enabled ? ButtonState::kMomentary : ButtonState::kDisabled);
    return button;
}

int ItemLook(const CButtonList& button, bool enabled) {
    // The flag is tested first, so a flagged item gives 2 even while it is disabled or under the
    // pointer.
    if (button.IsFlag()) return 2;
    if (enabled && button.GetButton().GetFrame().IsInside()) return 1;
    return 0;
}

CPlane LoadItemPicture(const std::string& file) {
    CPlane plane;
    if (!plane.IsNull()) plane->Load(file);
    return plane;
}

bool HasPicture(const CPlane& picture) {
    if (picture.IsNull()) return false;
    const CSurfaceInfo* info = picture->GetSurfaceInfo();
    return info && info->width > 0 && info->height > 0;
}

void DrawItemCopy(CPlane* target, const CPlane& picture, int x, int y) {
    if (HasPicture(picture)) BltMode0(target, picture, x, y);
}

void DrawItemAuto(CPlane* target, const CPlane& picture, int x, int y) {
    // The target is tested here because the call dereferences it, while DrawItemCopy hands the
    // pointer itself on to BltMode0.
    if (target && !target->IsNull() && HasPicture(picture)) BltAuto(target->get(), picture.get(), x, y);
}

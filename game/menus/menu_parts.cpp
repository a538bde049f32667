/*
 * Gives the menu screens one way to reach and drive what a part group holds. The first functions
 * look up the buttons, picture lists, help panel, title, mouse and keys; the later ones build on
 * them to play effects, guard the mouse, read a cancel, and show, update, draw or release the
 * parts. A group need not have every part, so a lookup can answer null, and the helpers test for
 * that and then do nothing or answer false. No state is kept here: it all stays in the group and
 * its parts.
 */
#include "game/menus/menu_parts.h"

#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "game/shell/band_part.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_main.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_blt.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "sound/sound_list_player.h"

// Null when the message part is absent and also when it is a part of another type, so callers must
// test the result.
CButtonGroup* MenuButtons(CPartGroup& group) { return dynamic_cast<CButtonGroup*>(group.messagePart.get()); }

// The button group's own list comes first; messageList serves when there is no button group or it
// has no pictures.
smart_ptr<CPlaneLoaderEx> ButtonPictures(CPartGroup& group) {
    if (CButtonGroup* buttons = MenuButtons(group)) {
        if (buttons->GetPictures()) return buttons->GetPictures();
    }
    return group.messageList;
}

smart_ptr<CPlaneLoaderEx> SystemPictures(CPartGroup& group) { return group.list3; }

CHtmlPageView* HelpPanel(CPartGroup& group) { return group.pageView.get(); }

CPartList* ScreenTitle(CPartGroup& group) { return dynamic_cast<CPartList*>(group.secondPart.get()); }

CMouse* GroupMouse(CPartGroup& group) {
    CGameMain* main = group.GetGameMain();
    return main ? main->GetMouse().get() : nullptr;
}

CKeyBase* GroupKeys(CPartGroup& group) {
    CGameMain* main = group.GetGameMain();
    return main ? main->GetKeyInput().get() : nullptr;
}

void PlayEffect(CPartGroup& group, SoundEffect effect) {
    if (group.soundListPlayer) group.soundListPlayer->Play(EffectIndex(effect));
}

void SetMouseGuard(CPartGroup& group, int frames) {
    if (CMouse* mouse = GroupMouse(group)) mouse->SetGuardTime(frames);
}

bool CancelPushed(CPartGroup& group) {
    CMouse* mouse = GroupMouse(group);
    CKeyBase* keys = GroupKeys(group);
    // Mouse and keys are tested apart, so Esc still cancels when the group has no mouse.
    return (mouse && mouse->IsPushRButton()) || (keys && keys->IsKeyPush(vkey::kEscape));
}

void ShowGroupParts(CPartGroup& group, bool shown) {
    if (group.bandPart) group.bandPart->SetVisible(shown);
    if (group.messagePart) group.messagePart->SetVisible(shown);
    if (group.secondPart) group.secondPart->SetVisible(shown);
}

void UpdateGroupParts(CPartGroup& group, CPlane* target) {
    if (group.bandPart) group.bandPart->Update(target);
    if (group.messagePart) group.messagePart->Update(target);
    if (group.secondPart) group.secondPart->Update(target);
}

void DrawGroupParts(CPartGroup& group, CPlane* target) {
    // The drawing order sets the stacking: the message part lands over the band, and the second
    // part over both.
    if (group.bandPart) group.bandPart->Draw(target);
    if (group.messagePart) group.messagePart->Draw(target);
    if (group.secondPart) group.secondPart->Draw(target);
}

void ReleaseGroupPictures(CPartGroup& group) {
    // ButtonPictures can fall back to messageList, so the same list may stand here twice and get
    // ReleaseAll twice.
    for (CPlaneLoaderEx* list : {group.layerList0.get(), group.layerList1.get(), group.messageList.get(),
                                 group.list3.get(), ButtonPictures(group).get()}) {
        if (list) list->ReleaseAll();
    }
    if (group.pageView) group.pageView->GetPages().ReleaseAll();
}

void SetHelpCode(CPartGroup& group, int code) {
    if (CHtmlPageView* help = HelpPanel(group)) help->SetPage(code);
}

void DrawHelp(CPartGroup& group, CPlane* target) {
    CHtmlPageView* help = HelpPanel(group);
    if (!help) return;
    const int code = help->GetPage();
    // SetHelpCode passes its code on without a range check, so the page is tested here: with 10
    // pages, 0 to 9 are drawn, while -1 or 10 draws nothing.
    if (code < 0 || code >= help->GetPages().GetCount()) return;
    help->Draw(target);
}

void DrawSystemPicture(CPartGroup& group, CPlane* target, int n, int x, int y) {
    const smart_ptr<CPlaneLoaderEx> pictures = SystemPictures(group);
    // A number outside the list draws nothing, so callers may pass one without knowing how many
    // pictures there are.
    if (!pictures || n < 0 || n >= pictures->GetCount()) return;
    DrawListPicture(target, *pictures, n, x, y);
}

bool IsHighlighted(const CButton& button) { return button.GetFrame().IsInside(); }

bool HighlightBegan(const CButton& button) { return button.GetFrame().IsEntered(); }

bool IsClicked(const CButton& button) { return button.GetGui().IsClicked(); }

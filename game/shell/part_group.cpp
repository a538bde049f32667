/*
 * Holds the parts, lists and players the scenes share and passes updates, draws and releases on to
 * them. The engine handle has to be set before WireSharedParts, which copies the engine's objects
 * into the group. UpdateAll, DrawAll, SetVisibleAll and ReleaseAll use the handles unchecked and
 * so need a wired group. SetAll, UpdateParts, DrawParts and ResetAll do the same work but pass
 * over empty handles.
 */
#include "game/shell/part_group.h"

#include "frame/counter.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/text_source.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_system.h"
#include "game/shell/html_page_view.h"
#include "game/shell/picture_parts.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/sound_player.h"
#include "graphics/screen.h"
#include "graphics/text_surface.h"
#include "sound/sound_list_player.h"

// The band part does not come from the engine. WireSharedParts only gives it a picture, so it has
// to exist before that call.
CPartGroup::CPartGroup() { NewBandPart(bandPart); }

CPartGroup::~CPartGroup() = default;

// An empty message part raises after the band part has already been updated, so the work can stop
// halfway.
void CPartGroup::UpdateAll(CPlane* target) {
    bandPart->Update(target);
    messagePart->Update(target);
    secondPart->Update(target);
}

// The band part is drawn first, so the other two cover it where they overlap.
void CPartGroup::DrawAll(CPlane* target) {
    bandPart->Draw(target);
    messagePart->Draw(target);
    secondPart->Draw(target);
}

void CPartGroup::SetVisibleAll(bool visible) {
    bandPart->SetVisible(visible);
    messagePart->SetVisible(visible);
    secondPart->SetVisible(visible);
}

void CPartGroup::ReleaseAll() {
    layerList0->ReleaseAll();
    layerList1->ReleaseAll();
    messageList->ReleaseAll();
    list3->ReleaseAll();
    pageView->GetPages().ReleaseAll();
}

smart_ptr<CScenarioEngine> CPartGroup::GetEngine() const { return engine.DynamicCast<CScenarioEngine>(); }

smart_ptr<CButtonGroup> CPartGroup::GetButtonList() const { return messagePart.DynamicCast<CButtonGroup>(); }

smart_ptr<CPartList> CPartGroup::GetScreenTitle() const { return secondPart.DynamicCast<CPartList>(); }

void CPartGroup::SetAll(bool visible) {
    // The cast gives the list one element type: the band part's handle yields a derived pointer,
    // the other two a CScreenPart pointer, and mixed types would not compile.
    for (CScreenPart* part : {static_cast<CScreenPart*>(bandPart.get()), messagePart.get(), secondPart.get()})
        if (part) part->SetVisible(visible);
}

void CPartGroup::ResetAll() {
    for (CPlaneLoaderEx* list : {layerList0.get(), layerList1.get(), messageList.get(), list3.get()})
        if (list) list->ReleaseAll();
    if (pageView) pageView->GetPages().ReleaseAll();
}

void CPartGroup::UpdateParts(CPlane* target) {
    for (CScreenPart* part : {static_cast<CScreenPart*>(bandPart.get()), messagePart.get(), secondPart.get()})
        if (part) part->Update(target);
}

void CPartGroup::DrawParts(CPlane* target) {
    for (CScreenPart* part : {static_cast<CScreenPart*>(bandPart.get()), messagePart.get(), secondPart.get()})
        if (part) part->Draw(target);
}

void CPartGroup::WireSharedParts() {
    if (!engine) return;
    IScenarioEngine& source = *engine;
    layerList0 = source.GetBackgroundList();
    layerList1 = source.GetCharacterList();
    soundListPlayer = source.GetSoundEffectPlayer();
    musicPlayer = source.GetMusicPlayer();
    // Kept in its own type to reach GetPictures, since messagePart holds the group only as a
    // CScreenPart.
    const smart_ptr<CButtonGroup> buttons = source.GetButtonList();
    messagePart = buttons;
    // Without buttons the list is emptied, so it never outlives the message part it belongs to.
    messageList = buttons ? buttons->GetPictures() : smart_ptr<CPlaneLoaderEx>();
    secondPart = source.GetScreenTitle();
    list3 = source.GetSystemBgList();
    pageView = source.GetTutorialTexts();
    if (pageView) {
        // Pages are laid out in the engine's message style.
        const smart_ptr<CTextSource> style = source.GetDefaultTextState();
        // Without a style the pages keep the text source they had, and the view is still moved.
        if (style) pageView->GetPages().SetTextSource(*style);
        int x = 0;
        int y = 0;
        source.GetMessagePos(x, y);
        pageView->SetPos(x, y);
    }
    // A layout without message-window parts leaves the band part as it is.
    CPlane plane{smart_ptr<CSurface>()};
    int x = 0;
    int y = 0;
    if (source.GetLastMessagePart(plane, x, y)) bandPart->SetPlane(plane, x, y);
}

// The handle only borrows the screen, so the screen must outlive its use here.
void CPartGroup::SetScreen(CScreen* screen) { screen_ = borrow(screen); }

void CPartGroup::SetGameSystem(CGameSystem* system) { gameSystem_ = borrow(system); }

void CPartGroup::NewBandPart(smart_ptr<CScreenBandPart>& handle) { handle = MakeSmart<CScreenBandPart>(); }

void CPartGroup::NewButton(smart_ptr<CButton>& handle) { handle = MakeSmart<CButton>(); }

void CPartGroup::NewButtonArray(smart_ptr<CButton>& handle) {
    // MakeSmart makes a single object, so the array is made with new[] and handed over together
    // with its length.
    handle.Reset(new CButton[CButtonGroup::kCount], CButtonGroup::kCount);
}

void CPartGroup::NewRenderer(smart_ptr<CScenarioTextRenderer>& handle) { handle = MakeSmart<CScenarioTextRenderer>(); }

/*
 * Gives the scenes null-tolerant access to the part group and the input devices. The accessors at
 * the top turn a missing group into a null pointer, and the helpers below go through them or test
 * the group themselves, so each action is skipped when its part is absent. Music and pictures are
 * also checked against the count of their list before an index is used. Nothing is cached here:
 * each call asks the group or the game main again.
 */
#include "game/scenes/scene_parts.h"

#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/button_list.h"
#include "game/shell/game_main.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scene_base.h"
#include "game/shell/sound_player.h"
#include "graphics/surface.h"
#include "sound/sound_list_player.h"

namespace scene_parts {

// The raw pointer does not keep the part alive. It is good while the group, or another holder,
// still has the part, so fetch it anew rather than storing it.
CButtonGroup* ButtonRow(CPartGroup* group) { return group ? group->GetButtonList().get() : nullptr; }
CPlaneLoaderEx* ButtonPictures(CPartGroup* group) { return group ? group->GetButtonPictures().get() : nullptr; }
// The returned handle shares ownership, so a part that keeps it does not depend on the group's own
// handle.
smart_ptr<CPlaneLoaderEx> SharedButtonPictures(CPartGroup* group) {
    return group ? group->GetButtonPictures() : smart_ptr<CPlaneLoaderEx>();
}
CPlaneLoaderEx* SystemBackgrounds(CPartGroup* group) { return group ? group->GetSystemBGList().get() : nullptr; }
CPlaneLoaderEx* Backgrounds(CPartGroup* group) { return group ? group->GetBGList().get() : nullptr; }
CPartList* ScreenTitle(CPartGroup* group) { return group ? group->GetScreenTitle().get() : nullptr; }
CHtmlPageView* HelpText(CPartGroup* group) { return group ? group->GetTutorialText().get() : nullptr; }
CSoundListPlayer* SoundEffects(CPartGroup* group) { return group ? group->GetSoundPlayer().get() : nullptr; }
CSoundPlayer* Music(CPartGroup* group) { return group ? group->GetBgmPlayer().get() : nullptr; }
CScenarioEngine* Engine(CPartGroup* group) { return group ? group->GetEngine().get() : nullptr; }

CPlane Picture(CPlaneLoaderEx* list, int n) {
    // With a count of 8, indices 0 to 7 reach GetPlane; -1 and 8 give an empty plane, which the
    // BltMode helpers accept and skip.
    if (!list || n < 0 || n >= list->GetCount()) return CPlane(smart_ptr<CSurface>());
    return list->GetPlane(n);
}

int PictureWidth(CPlaneLoaderEx* list, int n) {
    CPlane plane = Picture(list, n);
    int w = 0;
    int h = 0;
    // GetSize reports success as 0. A failed call gives width 0, whatever it may have written to
    // w.
    if (plane.IsNull() || plane->GetSize(&w, &h) != 0) return 0;
    return w;
}

namespace {

// Gives the player only when it has entry n: with three entries, 2 passes while 3 and -1 give
// null. PlayMusic and PlayMusicOnce then make no call at all, so a bad index does not stop music
// already playing.
CSoundPlayer* MusicHolding(CPartGroup* group, int n) {
    CSoundPlayer* music = Music(group);
    return music && n >= 0 && n < music->GetCount() ? music : nullptr;
}

}  // namespace

void PlayMusicOnce(CPartGroup* group, int n) {
    if (CSoundPlayer* music = MusicHolding(group, n)) music->PlayOnce(n);
}
void PlayMusic(CPartGroup* group, int n) {
    if (CSoundPlayer* music = MusicHolding(group, n)) music->Play(n);
}
void StopMusic(CPartGroup* group) {
    if (CSoundPlayer* music = Music(group)) music->Stop();
}

void PlaySound(CPartGroup* group, SoundEffect effect) {
    // The effect's index is not compared with a count here, unlike the music index; the enum type
    // is what limits the argument.
    if (CSoundListPlayer* player = SoundEffects(group)) player->Play(EffectIndex(effect));
}

void PreloadSound(CPartGroup* group, SoundEffect effect) {
    if (CSoundListPlayer* player = SoundEffects(group)) player->Load(EffectIndex(effect));
}

void SetAll(CPartGroup* group, bool visible) {
    if (group) group->SetAll(visible);
}
void UpdateParts(CPartGroup* group, CPlane* target) {
    if (group) group->UpdateParts(target);
}
void DrawParts(CPartGroup* group, CPlane* target) {
    if (group) group->DrawParts(target);
}

void SetScreenTitle(CPartGroup* group, int n) {
    if (CPartList* title = ScreenTitle(group)) title->SetIndex(n);
}
void ShowScreenTitle(CPartGroup* group, bool visible) {
    // Visibility goes through the group's secondPart, while SetScreenTitle reaches the list
    // through ScreenTitle, so both members matter when the title is rewired.
    if (group && group->secondPart) group->secondPart->SetVisible(visible);
}
void SetHelp(CPartGroup* group, int n) {
    if (CHtmlPageView* help = HelpText(group)) help->SetPage(n);
}
void ShowHelp(CPartGroup* group, bool visible) {
    if (CHtmlPageView* help = HelpText(group)) help->SetVisible(visible);
}
void DrawHelp(CPartGroup* group, CPlane* target) {
    if (CHtmlPageView* help = HelpText(group)) help->Draw(target);
}

CMouse* Mouse(const CScene& scene) {
    // The game main is looked up on each call and may be null, in which case the scene simply has
    // no mouse.
    CGameMain* main = scene.GetGameMain();
    return main ? main->GetMouse().get() : nullptr;
}

CKeyBase* Keys(const CScene& scene) {
    CGameMain* main = scene.GetGameMain();
    return main ? main->GetKeyInput().get() : nullptr;
}

// A missing mouse or keyboard counts as not pushed, so either device alone is enough to cancel.
bool IsCancel(const CScene& scene) {
    CMouse* mouse = Mouse(scene);
    CKeyBase* keys = Keys(scene);
    // Both tests run, as the push tests have no side effects.
    const bool right = mouse && mouse->IsPushRButton();
    const bool escape = keys && keys->IsKeyPush(vkey::kEscape);
    return right || escape;
}

}  // namespace scene_parts

/*
 * Holds the building blocks from which the reading modes put together their move, draw and input
 * steps. The functions keep no state of their own: the reveal count, the shown flag and the state
 * history live in the engine, which is why a mode can call them in any frame. Most optional parts,
 * such as the popup, the mouse or the game variables, are tested before use, and a missing one
 * skips the step or gives a default.
 */
#include "game/menus/reading_steps.h"

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "frame/virtual_key_names.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"
#include "graphics/geometry.h"
#include "graphics/plane.h"
#include "sound/sound_list_player.h"

namespace reading {

namespace {

CSurface* Surface(CPlane* target) { return target ? target->get() : nullptr; }

}  // namespace

void MovePicture(CScenarioEngine& engine, CPlane* target, bool parts) {
    engine.UpdateBackground(target);
    engine.StepEffects(target, 0);
    engine.UpdateStandCharacters(target);
    if (engine.GetPopup()) engine.GetPopup()->Update(Surface(target));
    engine.StepEffects(target, 8);
    if (parts && engine.GetPartGroup()) engine.GetPartGroup()->UpdateAll(target);
}

// Later calls paint over earlier ones, so this order is also the depth order: the second run of
// effects covers the popup, and the window parts cover both.
void DrawPicture(CScenarioEngine& engine, CPlane* target, bool parts) {
    engine.DrawBackground(target, 1);
    engine.DrawEffects(target, 0);
    engine.DrawStandCharacters(target, 1);
    if (engine.GetPopup()) engine.GetPopup()->Draw(Surface(target));
    engine.DrawEffects(target, 8);
    if (parts && engine.GetPartGroup()) engine.GetPartGroup()->DrawAll(target);
}

int GlyphCount(CScenarioEngine& engine) {
    // Without a text object the count is 0, which the callers treat as a page without text.
    return engine.GetTextObject() ? static_cast<int>(engine.GetTextObject()->glyphBoxes.size()) : 0;
}

void StepRevealCounter(CScenarioEngine& engine) { engine.StepReveal(); }

void StepReveal(CScenarioEngine& engine) {
    // The value is taken before the step. With 3 glyphs, the frame that steps from 2 to 3 still
    // clears the shown flag, and the next frame, starting at 3, sets it. A page without glyphs
    // counts as shown on its first step.
    const int shown = engine.GetRevealed();
    StepRevealCounter(engine);
    if (shown >= GlyphCount(engine)) {
        // This branch runs in every frame once the message is whole; the IsActive test keeps the
        // indicator from being started again each time.
        if (engine.GetMesNext() && !engine.GetMesNext()->IsActive()) engine.GetMesNext()->Start(true);
        engine.SetMessageShown(true);
    } else {
        engine.SetMessageShown(false);
    }
}

void DrawMessage(CScenarioEngine& engine, CPlane* target, bool whole) {
    const int shown = engine.GetRevealed();
    if (whole || shown >= GlyphCount(engine)) {
        engine.DrawMessageText(target);
    } else {
        engine.DrawMessageGlyphs(target, shown);
    }
}

void RevealAll(CScenarioEngine& engine) { engine.RevealWholeMessage(); }

bool AdvancePage(CScenarioEngine& engine) {
    const std::size_t before = engine.GetStateHistory().size();
    engine.AdvanceMessage(false);
    // An advance may leave the history as it was, so the size decides whether there is a new state
    // to drop; without the test, an older page could be removed.
    const bool appended = engine.GetStateHistory().size() > before;
    if (appended && GlyphCount(engine) == 0) {
        engine.DropNewestPage();
        return false;
    }
    return appended;
}

void DropNewestState(CScenarioEngine& engine) { engine.DropNewestPage(); }

bool SamePlace(const CScenarioState* a, const CScenarioState* b) {
    return a && b && a->Name() == b->Name() && a->textPosition == b->textPosition;
}

void CycleMessageSpeed(CScenarioEngine& engine) {
    // The message speed comes from the system data file and may hold anything: the
    // next speed is taken only from one of the four, never by adding to
    // any value.
    const int current = engine.GetGameVars() ? engine.GetGameVars()->GetMessageSpeed() : -1;
    // Speed 2 gives 3, while 3, -1 and 900 all give 0. Missing game variables count as -1, so the
    // first press then selects speed 0 and not 1.
    const int speed = current >= 0 && current < CScenarioEngine::kSpeeds - 1 ? current + 1 : 0;
    engine.SetMessageSpeed(speed);
}

bool LeftPush(CMouse* mouse) { return mouse && mouse->IsPushLButton(); }

bool RightPush(CMouse* mouse) { return mouse && mouse->IsPushRButton(); }

bool EscapePush(CKeyBase* key) { return key && key->IsKeyPush(vkey::kEscape); }

bool ControlHeld(CKeyBase* key) { return key && key->IsKeyPress(vkey::kControl); }

bool FunctionKeyPush(CKeyBase* key, int n) {
    // Function keys are read from device 0 of the virtual key set, so another kind of key object
    // gives false. The codes run on from F1: n = 5 gives 0x40, which is F6.
    auto* keys = dynamic_cast<CVirtualKey*>(key);
    if (!keys) return false;
    smart_ptr<CKeyBase> keyboard = keys->GetDevice(0);
    return keyboard && keyboard->IsKeyPush(kKeyF1 + n);
}

void DrawSystemPicture(CScenarioEngine& engine, CPlane* target, int n, int x, int y, const Rect* clip) {
    smart_ptr<CPlaneLoaderEx> pictures = engine.GetSystemBgList();
    // The index is checked against the list before GetPlane, and a picture that comes back empty
    // is skipped as well.
    if (!target || !*target || !pictures || n < 0 || n >= pictures->GetCount()) return;
    CPlane picture = pictures->GetPlane(n);
    if (!picture) return;
    (*target)->BltAuto(picture.get(), x, y, nullptr, nullptr, clip);
}

void PlayEffect(CScenarioEngine& engine, SoundEffect effect) {
    if (engine.GetSoundEffectPlayer()) engine.GetSoundEffectPlayer()->Play(EffectIndex(effect));
}

void Guard(CScenarioEngine& engine, int frames) {
    if (engine.GetMouse()) engine.GetMouse()->SetGuardTime(frames);
}

int MessageSpeed(CScenarioEngine& engine) {
    const int value = engine.GetGameVars() ? engine.GetGameVars()->GetMessageSpeed() : 0;
    // A stored 7 or -1 becomes 0, so the result can be used as an index without another check.
    return value >= 0 && value < CScenarioEngine::kSpeeds ? value : 0;
}

}  // namespace reading

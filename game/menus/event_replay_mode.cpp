/*
 * Plays a past scene's messages page by page. OnInit sets up the parts, the modes and the window
 * buttons; after that OnMove steps the picture and the text, OnDraw paints them, and OnInput turns
 * clicks and keys into page steps, mode jumps or the end of the replay. The methods share the
 * engine, and the flags in its game vars hold which album entry or recollection is being replayed,
 * so stepping to another one updates the flag before its scenario starts.
 */
#include "game/menus/event_replay_mode.h"

#include "frame/scene_control.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/name_tables.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/playback_names.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_numbers.h"

namespace {

constexpr int kAlbumCount = 38;

// False while the engine has no button list, so OnInput can ask for a button without testing the
// list first.
bool Clicked(CScenarioEngine& e, ReplayButton b) {
    return e.GetButtonList() && e.GetButtonList()->GetButton(b).GetGui().IsClicked();
}

}  // namespace

void CAdvEventReplayMode::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.GetPartGroup()) e.GetPartGroup()->SetVisibleAll(true);
    if (e.GetScreenTitle()) e.GetScreenTitle()->SetVisible(false);
    e.SetMessageStep(e.GetMessageSpeedStep(reading::MessageSpeed(e)));
    if (e.GetGameVars()) {
        e.GetGameVars()->SetFlag(flag::kReplayHeroine, -1);
        e.GetGameVars()->SetBaseMode(mode::kReplayReading);
        e.GetGameVars()->SetReturnMode(mode::kReplayReading);
    }
    e.SetBaseMode(mode::kReplayReading);
    if (e.GetTextObject()) {
        e.GetTextObject()->colorOverride = false;
        e.GetTextObject()->Layout(true);
    }
    if (e.GetButtonList()) {
        // The order matters: all buttons become momentary first, and then the two that latch are
        // set apart. The other way round would undo them.
        e.GetButtonList()->SetStateAll(ButtonState::kMomentary);
        e.GetButtonList()->SetStateAt(ReplayButton::kAutoPlay, ButtonState::kLatching);
        e.GetButtonList()->SetStateAt(ReplayButton::kRewind, ButtonState::kLatching);
    }
}

void CAdvEventReplayMode::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    if (e.GetMesNext()) e.GetMesNext()->Update();
    reading::StepReveal(e);
}

void CAdvEventReplayMode::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.GetNameString());
    if (e.GetMesNext() && target) e.GetMesNext()->Draw(target->get());
    reading::DrawMessage(e, target, e.GetGameVars() && e.GetGameVars()->GetFlag(flag::kVoicesOff) != 0);
}

void CAdvEventReplayMode::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool advance = reading::LeftPush(mouse.get());
    const bool cancel = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const scene::SceneNo host = e.GetGameVars() ? e.GetGameVars()->GetRunningScene() : scene::kSample;

    // The window buttons are read only under these two hosts; advancing and cancelling below need
    // no particular host.
    if (e.GetGameVars() && (host == scene::kAlbum || host == scene::kMemory)) {
        CGameVars& vars = *e.GetGameVars();
        const bool album = host == scene::kAlbum;
        if (Clicked(e, ReplayButton::kHideWindow)) {
            reading::Guard(e, guard::kAfterClick);
            JumpMode(mode::kWindowHidden);
        } else if (Clicked(e, ReplayButton::kNext) || Clicked(e, ReplayButton::kPrevious)) {
            const int step = Clicked(e, ReplayButton::kNext) ? 1 : -1;
            e.StopVoice();
            if (album) {
                // The search wraps at both ends and passes over unseen entries: with 38 entries, a
                // step on from 37 gives (37 + 1 + 38) % 38 = 0, and a step back from 0 gives 37.
                // When no other entry has been seen, the current one comes back and its scenario
                // starts again from the top.
                const int a = NextSeenEntry(vars.GetFlag(flag::kAlbumEntry), kAlbumCount, step,
                                            [&](int i) { return vars.GetFlag(flag::AlbumEntrySeen(i)) != 0; });
                vars.SetFlag(flag::kAlbumEntry, a);
                e.StartScenario(ReplayScenarioPath(AlbumScenarioName(a)));
            } else {
                const int r = NextSeenEntry(vars.GetFlag(flag::kRecollection), kRecollectionSceneCount, step,
                                            [&](int i) { return vars.IsRecollectionSeen(i); });
                vars.SetFlag(flag::kRecollection, r);
                e.StartScenario(ReplayScenarioPath(LookupScenarioName(GetHSceneName(r))));
            }
        } else if (Clicked(e, ReplayButton::kAutoPlay)) {
            JumpMode(mode::kAutoPlay);
        } else if (Clicked(e, ReplayButton::kRewind)) {
            JumpMode(mode::kRewind);
        }
        // Tested apart from the chain above, so it does not depend on which of those buttons was
        // clicked.
        if (Clicked(e, ReplayButton::kLeave)) {
            reading::Guard(e, guard::kAfterClick);
            e.StopAll();
        }
    }

    // A push on a message not yet fully shown reveals the rest, and the next push turns the page.
    // Ctrl counts while it is held, not only when it goes down, so holding it runs through the
    // pages without further pushes.
    if (reading::ControlHeld(key.get()) || advance) {
        if (e.IsMessageShown()) {
            reading::AdvancePage(e);
        } else {
            reading::RevealAll(e);
        }
    }
    // Handled last, so a cancel in the same frame as an advance still ends the replay. It ends
    // through StopAllKeepMark, while the leave button uses StopAll.
    if (cancel) {
        reading::Guard(e, guard::kAfterClick);
        e.StopAllKeepMark();
    }
}

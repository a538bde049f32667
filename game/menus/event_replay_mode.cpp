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

bool Clicked(CScenarioEngine& e, ReplayButton b) { return e.buttons && e.buttons->GetButton(b).GetGui().IsClicked(); }

}  // namespace

void CAdvEventReplayMode::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    e.SetMessageStep(e.messageSpeeds[static_cast<std::size_t>(reading::MessageSpeed(e))]);
    if (e.gameVars) {
        e.gameVars->SetFlag(flag::kReplayHeroine, -1);
        e.gameVars->SetBaseMode(mode::kReplayReading);
        e.gameVars->SetReturnMode(mode::kReplayReading);
    }
    e.baseMode = mode::kReplayReading;
    if (e.messageText) {
        e.messageText->colorOverride = false;
        e.messageText->Layout(true);
    }
    if (e.buttons) {
        e.buttons->SetStateAll(1);
        e.buttons->SetStateAt(ReplayButton::kAutoPlay, 2);
        e.buttons->SetStateAt(ReplayButton::kRewind, 2);
    }
}

void CAdvEventReplayMode::OnMove(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::MovePicture(e, target);
    if (e.mesNext) e.mesNext->Update();
    reading::StepReveal(e);
}

void CAdvEventReplayMode::OnDraw(CPlane* target) {
    CScenarioEngine& e = *engine;
    reading::DrawPicture(e, target);
    e.DrawNamePlate(target, e.nameString);
    if (e.mesNext && target) e.mesNext->Draw(target->get());
    reading::DrawMessage(e, target, e.gameVars && e.gameVars->GetFlag(flag::kVoicesOff) != 0);
}

void CAdvEventReplayMode::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool advance = reading::LeftPush(mouse.get());
    const bool cancel = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const scene::SceneNo host = e.gameVars ? e.gameVars->GetRunningScene() : scene::kSample;

    if (e.gameVars && (host == scene::kAlbum || host == scene::kMemory)) {
        CGameVars& vars = *e.gameVars;
        const bool album = host == scene::kAlbum;
        if (Clicked(e, ReplayButton::kHideWindow)) {
            reading::Guard(e, guard::kAfterClick);
            JumpMode(mode::kWindowHidden);
        } else if (Clicked(e, ReplayButton::kNext) || Clicked(e, ReplayButton::kPrevious)) {
            const int step = Clicked(e, ReplayButton::kNext) ? 1 : -1;
            e.StopVoice();
            if (album) {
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
        if (Clicked(e, ReplayButton::kLeave)) {
            reading::Guard(e, guard::kAfterClick);
            e.StopAll();
        }
    }

    if (reading::ControlHeld(key.get()) || advance) {
        if (e.messageShown) {
            reading::AdvancePage(e);
        } else {
            reading::RevealAll(e);
        }
    }
    if (cancel) {
        reading::Guard(e, guard::kAfterClick);
        e.StopAllKeepMark();
    }
}

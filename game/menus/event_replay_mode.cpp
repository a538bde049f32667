#include "game/menus/event_replay_mode.h"

#include "frame/scene_control.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/playback_names.h"

namespace {

constexpr int kAlbumHost = 21;
constexpr int kMemoryHost = 18;
constexpr int kAlbumCount = 38;

bool Clicked(CScenarioEngine& e, int i) { return e.buttons && e.buttons->GetButton(i).GetGui().IsClicked(); }

}  // namespace

void CAdvEventReplayMode::OnInit() {
    CScenarioEngine& e = *engine;
    if (e.partGroup) e.partGroup->SetVisibleAll(true);
    if (e.screenTitle) e.screenTitle->SetVisible(false);
    e.SetMessageStep(e.messageSpeeds[static_cast<std::size_t>(reading::FlagIndex(e, 1, 4))]);
    if (e.gameVars) {
        e.gameVars->SetFlag(121, -1);
        e.gameVars->SetFlag2(9);
        e.gameVars->SetFlag(136, 9);
    }
    e.baseMode = 9;
    if (e.messageText) {
        e.messageText->colorOverride = false;
        e.messageText->Layout(true);
    }
    if (e.buttons) {
        e.buttons->SetStateAll(1);
        e.buttons->SetStateAt(3, 2);
        e.buttons->SetStateAt(4, 2);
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
    reading::DrawMessage(e, target, e.gameVars && e.gameVars->GetFlag(139) != 0);
}

void CAdvEventReplayMode::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    CScenarioEngine& e = *engine;
    const bool advance = reading::LeftPush(mouse.get());
    const bool cancel = reading::RightPush(mouse.get()) || reading::EscapePush(key.get());
    const int host = e.gameVars ? e.gameVars->GetFlag126() : 0;

    if (e.gameVars && (host == kAlbumHost || host == kMemoryHost)) {
        CGameVars& vars = *e.gameVars;
        const bool album = host == kAlbumHost;
        if (Clicked(e, 0)) {
            reading::Guard(e, 10);
            owner->JumpScene(4);
        } else if (Clicked(e, 1) || Clicked(e, 2)) {
            const int step = Clicked(e, 1) ? 1 : -1;
            e.StopVoice();
            if (album) {
                const int a = NextSeenEntry(vars.GetFlag(134), kAlbumCount, step,
                                            [&](int i) { return vars.GetFlag(1800 + i) != 0; });
                vars.SetFlag(134, a);
                e.StartScenario(ReplayScenarioPath(AlbumScenarioName(a)));
            } else {
                const int r = NextSeenEntry(vars.GetFlag(133), kRecollectionSceneCount, step,
                                            [&](int i) { return vars.IsFlagSet1600(i); });
                vars.SetFlag(133, r);
                e.StartScenario(ReplayScenarioPath(LookupScenarioName(GetHSceneName(r))));
            }
        } else if (Clicked(e, 3)) {
            owner->JumpScene(1);
        } else if (Clicked(e, 4)) {
            owner->JumpScene(12);
        }
        if (Clicked(e, 5)) {
            reading::Guard(e, 10);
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
        reading::Guard(e, 10);
        e.StopAllKeepMark();
    }
}

#include "game/scenes/staff_roll_scene.h"

#include <vector>

#include "frame/mouse.h"
#include "game/engine/message_step.h"
#include "game/engine/scenario_engine.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/skit_voices.h"
#include "game/shell/band_part.h"
#include "game/shell/epilogue_names.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "game/shell/sound_player.h"
#include "graphics/surface.h"

namespace {

constexpr int kHeroineEndings[4] = {1, 6, 10, 14};
constexpr int kFastSteps = 4;

// Whether the story ended on the resume point's own page, after which this
// roll has been seen to its end before: CONTINUE onto a finished story's last
// page, then the click that ends it, no page read on between.
bool EndedOnResumePointAfterItsRoll(const CGameVars& vars, const CScenarioEngine* engine) {
    return vars.GetFlag(flag::kResumeRollSeen) != 0 && engine && engine->IsOnResumedPage();
}

}  // namespace

CStaffRollScene::~CStaffRollScene() { m_cuePlayer.Release(); }

int CStaffRollScene::HeroineOfEnding(int n) {
    for (int h = 0; h < 4; ++h)
        if (kHeroineEndings[h] == n) return h;
    return -1;
}

void CStaffRollScene::OnInit() {
    TakeCreationMessage();
    scene_parts::SetAll(partGroup, false);
    if (partGroup && partGroup->bandPart) {
        CScreenBandPart& band = *partGroup->bandPart;
        band.SetVisible(true);
        band.SetMode(0);
        band.SetPercentage(0);
    }
    m_cuePlayer = MakeSmart<CVoiceCuePlayer>(SkitVoiceFactory(*this));
    m_rollPlanes.clear();
    for (const RollPicture& row : RollPictureTable) {
        CPlane plane;
        if (!plane.IsNull()) plane->Load(row.file);
        m_rollPlanes.push_back(plane);
    }
    m_ending = gameVars ? gameVars->GetVar(var::kEnding) : 0;
    const int heroine = HeroineOfEnding(m_ending);
    m_epilogue = 0;
    if (m_ending > 0 && m_ending < 16 && gameVars) {
        // A heroine's ending not yet seen offers her epilogue, and stays
        // unmarked until the epilogue has been read to its last page (the
        // routing marks it then): an epilogue left unread, by quitting or by
        // closing the window, is offered again, never lost.
        if (heroine >= 0 && gameVars->GetFlag(flag::EndingSeen(m_ending)) == 0)
            m_epilogue = heroine + 1;
        else
            gameVars->SetFlag(flag::EndingSeen(m_ending), 1);
    }
    // A finished story continued on its last page has had its roll: the
    // click there goes on as the roll's end would, without four minutes of
    // it again.
    smart_ptr<CScenarioEngine> engine = partGroup ? partGroup->GetEngine() : smart_ptr<CScenarioEngine>();
    m_seenBefore = m_epilogue == 0 && gameVars && EndedOnResumePointAfterItsRoll(*gameVars, engine.get());
    std::int64_t duration = kRollPlainDuration;
    if (m_seenBefore) {
        // Nothing to play.
    } else if (heroine >= 0) {
        m_cuePlayer->LoadCueFile(SkitCueFile(heroine));
        duration = m_cuePlayer->GetLastCueTime();
    } else if (CSoundPlayer* music = scene_parts::Music(partGroup); music && kPlainMusic < music->GetCount()) {
        music->PlayOnce(kPlainMusic);
    }
    m_scroll.Set(0, kRollScrollEnd, RollSteps(duration));
}

void CStaffRollScene::OnMove(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    if (m_cuePlayer) m_cuePlayer->Update();
    CMouse* mouse = scene_parts::Mouse(*this);
    const bool held = mouse && mouse->IsLButton();
    if (!m_seenBefore) {
        m_scroll.Inc();
        if (held)
            for (int i = 0; i < kFastSteps; ++i) m_scroll.Inc();
        if (m_scroll.current != kRollScrollEnd || !held) return;
    }

    if (m_cuePlayer) m_cuePlayer->Clear();
    if (CSoundPlayer* music = scene_parts::Music(partGroup)) music->Stop();
    if (gameVars) gameVars->SetWholePictureArea(gameVars->GetFlag(flag::kWholePictureArea));
    if (mouse) mouse->SetGuardTime(guard::kAfterClick);
    if (m_epilogue != 0) {
        if (gameVars) gameVars->SetFlag(flag::kNewStory, 0);
        StartEpilogue();
        AnswerAndReturn(*this, {kSceneNo, scene::kMain});
    } else {
        // Seen to its end after the resume point's page: the next time the
        // story ends on that page, the roll is not played again.
        if (gameVars) gameVars->SetFlag(flag::kResumeRollSeen, 1);
        AnswerAndReturn(*this, {kSceneNo, scene::kAfterSaveData});
    }
}

void CStaffRollScene::DrawRollPicture(CPlane* target, int i, int scroll) {
    if (static_cast<std::size_t>(i) >= m_rollPlanes.size()) return;
    const CPlane& picture = m_rollPlanes[static_cast<std::size_t>(i)];
    int w = 0, h = 0;
    if (picture.IsNull() || !picture->GetSurfaceInfo() || picture->GetSize(&w, &h) != 0) w = h = 0;
    const int top = RollPictureTop(i, scroll);
    const int x = 320 - w / 2;
    std::vector<RollSlice> slices;
    PlanRollPicture(top, h, slices);
    for (const RollSlice& slice : slices) {
        const Rect rows{0, slice.first - top, w, slice.first - top + slice.rows};
        if (slice.level < 0)
            (*target)->BltMode0(picture.get(), x, slice.first, nullptr, &rows);
        else
            BltMode13(target, picture, x, slice.first, slice.level, nullptr, &rows);
    }
}

void CStaffRollScene::OnDraw(CPlane* target) {
    BltMode0(target, scene_parts::Picture(scene_parts::SystemBackgrounds(partGroup), kBackground), 0, 0);
    if (target && !target->IsNull()) {
        const int scroll = m_scroll.current;
        std::vector<RollSlice> unused;
        for (int i = 0; i < kRollPictureCount; ++i) {
            // Pictures below the window end the roll's drawing: all later
            // ones lie further down.
            if (PlanRollPicture(RollPictureTop(i, scroll), 0, unused) == RollPlace::kBelow) break;
            DrawRollPicture(target, i, scroll);
        }
    }
    scene_parts::DrawParts(partGroup, target);
}

void CStaffRollScene::StartEpilogue() {
    smart_ptr<CScenarioEngine> engine = partGroup ? partGroup->GetEngine() : smart_ptr<CScenarioEngine>();
    if (!engine) return;
    // The epilogue is a fresh run: no history of the story before it.
    engine->ClearHistory();
    engine->SetHistorySwitch(true);
    // An epilogue that cannot be read is never offered: the ending counts
    // as seen at once, as after any other ending.
    if (engine->StartScenario(EpilogueScenario(m_epilogue)) == MessageStep::kNotStarted && gameVars)
        gameVars->SetFlag(flag::EndingSeen(m_ending), 1);
}

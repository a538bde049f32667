/*
 * Runs the title menu as a small state machine: fade in, menu, fade out, answer. OnInit composes
 * the background once and decides from the saves and game flags which rows are open. OnMove
 * advances the state and its frame count, and OnDraw picks what to paint from that state. A chosen
 * row is remembered in m_selected and becomes the scene's answer only in the last state, where the
 * continue row must first load its save.
 */
#include "game/scenes/title_scene.h"

#include "game/engine/scenario_engine.h"
#include "game/menus/save_manager.h"
#include "game/scenes/completion_counters.h"
#include "game/scenes/scene_blt.h"
#include "game/scenes/scene_parts.h"
#include "game/scenes/screen_snapshot.h"
#include "game/scenes/single_button.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/scene_answer.h"
#include "game/shell/scene_numbers.h"
#include "graphics/surface.h"

// The index here is also the button's index and the value of m_selected, so moving a row means
// changing kContinueRow and the fixed indexes in OnInit too.
const TitleMenuRow TitleMenuTable[kTitleMenuRows] = {
    {64, 352, 100, scene::kGameStart},    {240, 352, 104, scene::kMain},      {416, 352, 108, scene::kSettings},
    {64, 392, 112, scene::kMemorySelect}, {240, 392, 116, scene::kExtraMenu}, {416, 392, 120, scene::kConfirm},
};

namespace {

constexpr const char* kLogoFile = "./interface/title/title_rogo.voz";
constexpr const char* kNoticeFile = "./interface/title/hyouki.bmp";
constexpr const char* kBackgroundFile = "./res/bg/b_06m.bmp";
constexpr int kContinueRow = 1;
constexpr int kButtonsDrawnInFadeOut = 30;

CPlane LoadPlane(const char* file) {
    CPlane plane;
    if (!plane.IsNull()) plane->Load(file);
    return plane;
}

}  // namespace

// Loads the resume slot, -1, into the engine; false without an engine or when the load fails.
bool CTitleScene::Continue() {
    smart_ptr<CScenarioEngine> engine = partGroup ? partGroup->GetEngine() : smart_ptr<CScenarioEngine>();
    return engine && GetSaveManager()->LoadGame(-1, engine);
}

void CTitleScene::OnInit() {
    TakeCreationMessage();
    m_state = kStart;
    m_frame = 0;
    m_snapshotPending = true;
    m_planes[kLogoPlane] = LoadPlane(kLogoFile);
    m_planes[kNoticePlane] = LoadPlane(kNoticeFile);
    m_planes[kCompositionPlane] = LoadPlane(kBackgroundFile);
    CPlane& composition = m_planes[kCompositionPlane];
    // The fade comes before the logo and the notice are drawn on, so it touches only the
    // background. A logo without a surface is skipped and the rest is still composed.
    if (!composition.IsNull() && composition->GetSurfaceInfo()) {
        composition->FadeEffect(128, nullptr);
        if (!m_planes[kLogoPlane].IsNull() && m_planes[kLogoPlane]->GetSurfaceInfo())
            composition->BltAuto(m_planes[kLogoPlane].get(), 118, 12);
        BltMode1(&composition, m_planes[kNoticePlane], 488, 448);
    }

    // Start, settings and the confirm row are open from the outset; the other three stay closed
    // until the checks below find something for them.
    bool enabled[kTitleMenuRows] = {true, false, true, false, false, true};
    // Memories and extras are marked once any ending was seen, each only
    // while it opens something: a mark on a row that does nothing would send
    // the player to a dead button.
    const bool marked = gameVars && CountEndingsSeen(*gameVars) != 0;
    smart_ptr<CSaveManager> saves = GetSaveManager();
    // Slot -1 is the one Continue loads, so the row opens only when that slot is used.
    enabled[kContinueRow] = saves->IsSlotUsed(saves->ReadSlot(-1));
    if (gameVars) {
        const CGameVars& vars = *gameVars;
        enabled[3] = CountHeroineEndingsSeen(vars) != 0;
        enabled[4] = CountCGsSeen(vars) != 0 || CountRecollectionsSeen(vars) != 0 || CountMarksSet(vars) != 0 ||
                     CountHeroineEndingsSeen(vars) != 0;
    }
    for (int i = 0; i < kTitleMenuRows; ++i) {
        const TitleMenuRow& row = TitleMenuTable[i];
        SetUpSingleButton(m_buttons[i], scene_parts::SharedButtonPictures(partGroup), row.picture, row.x, row.y,
                          scene_parts::Mouse(*this), enabled[i] ? ButtonState::kMomentary : ButtonState::kDisabled);
        if (i == 3 || i == 4) m_buttons[i].SetMark(marked && enabled[i]);
    }
    scene_parts::StopMusic(partGroup);
    if (partGroup) partGroup->ResetAll();
    if (gameVars) {
        gameVars->SetRunningScene(kSceneNo);
        gameVars->SetBaseMode(mode::kReading);
    }
    scene_parts::PreloadSound(partGroup, SoundEffect::kTitleHover);
    scene_parts::PreloadSound(partGroup, SoundEffect::kTitleChoose);
}

void CTitleScene::OnMove(CPlane* target) {
    ++m_frame;
    for (int i = 0; i < kTitleMenuRows; ++i) m_buttons[i].Update(target);
    // Control goes on into the fade-in case in the same call with frame 0, so the first picture is
    // drawn at level 0.
    if (m_state == kStart) {
        m_level = 255;
        m_frame = 0;
        m_state = kFadeIn;
    }
    switch (m_state) {
        case kFadeIn:
            // Rises from 0 to 255 at frame kFadeFrames. One frame later the value may pass 255,
            // but the state is then kMenu, which draws without a level.
            m_level = m_frame * 255 / kFadeFrames;
            if (m_frame > kFadeFrames) {
                m_frame = 0;
                m_state = kMenu;
            }
            break;
        case kMenu:
            m_level = 255;
            for (int i = 0; i < kTitleMenuRows; ++i) {
                const CButtonList& button = m_buttons[i];
                if (IsEntered(button) && button.GetState() != ButtonState::kDisabled)
                    scene_parts::PlaySound(partGroup, SoundEffect::kTitleHover);
                // The first chosen row in table order wins; the inner break ends only the loop.
                if (IsChosen(button)) {
                    scene_parts::PlaySound(partGroup, SoundEffect::kTitleChoose);
                    m_selected = i;
                    m_frame = 0;
                    m_state = kFadeOut;
                    const scene::SceneNo target = TitleMenuTable[i].target;
                    // Settings and confirm skip the fade-out and answer on the next move.
                    if (target == scene::kSettings || target == scene::kConfirm) m_state = kAnswer;
                    break;
                }
            }
            break;
        case kFadeOut:
            m_level = 255 - m_frame * 255 / kFadeFrames;
            if (m_frame > kFadeFrames) {
                m_frame = 0;
                m_state = kAnswer;
            }
            break;
        case kAnswer:
            m_level = 255;
            // The load runs before the answer, so the main scene finds the story already in the
            // engine.
            if (m_selected == kContinueRow && !Continue()) {
                // A resume slot that does not load keeps the player on the
                // title, with the row disabled, instead of an empty story.
                m_buttons[kContinueRow].SetState(ButtonState::kDisabled);
                AnswerAndReturn(*this, {kSceneNo, kSceneNo});
                break;
            }
            AnswerAndReturn(*this, {kSceneNo, TitleMenuTable[m_selected].target});
            // Reached for the continue row only after a successful load, since a failed one leaves
            // above.
            if (m_selected == kContinueRow && gameVars) gameVars->SetFlag(flag::kNewStory, 0);
            break;
        default: break;
    }
}

void CTitleScene::DrawButtons(CPlane* target) {
    for (int i = 0; i < kTitleMenuRows; ++i) m_buttons[i].Draw(target);
    if (gameVars && gameVars->GetFlag(flag::kAnnouncementSeen) == 1 && gameVars->GetFlag(flag::kSessionMark) == 1)
        m_buttons[kTitleMenuRows].Draw(target);
}

void CTitleScene::OnDraw(CPlane* target) {
    switch (m_state) {
        case kFadeIn: BltMode13(target, m_planes[kCompositionPlane], 0, 0, m_level); break;
        case kMenu:
            BltMode0(target, m_planes[kCompositionPlane], 0, 0);
            DrawButtons(target);
            // Taken once per OnInit, after the buttons are drawn, so the snapshot includes them.
            if (m_snapshotPending) {
                KeepScreenSnapshot(*this, target);
                m_snapshotPending = false;
            }
            break;
        case kFadeOut:
            BltMode13(target, m_planes[kCompositionPlane], 0, 0, m_level);
            // DrawButtons takes no level, so the buttons do not follow the picture's fade and are
            // dropped from frame 30 on.
            if (m_frame < kButtonsDrawnInFadeOut) DrawButtons(target);
            break;
        default: break;
    }
}

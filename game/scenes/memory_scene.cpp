#include "game/scenes/memory_scene.h"

#include <cctype>

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "game/engine/html_text.h"
#include "game/engine/message_step.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/reading_steps.h"
#include "game/menus/save_manager.h"
#include "game/menus/yes_no_box.h"
#include "game/scenes/scene_parts.h"
#include "game/shell/button_list.h"
#include "game/shell/game_vars.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/playback_names.h"
#include "game/shell/scene_answer.h"
#include "game/transitions/game_screen.h"
#include "graphics/surface.h"
#include "platform/diagnostics.h"
#include "sound/sound_list_player.h"

namespace {

constexpr int kMemoryCounts[CMemoryScene::kHeroines] = {10, 10, 10, 8};

enum Button { kSkip = 0, kFirstBookmark = 1, kReview = 4, kLeave = 5 };

}  // namespace

const SideButtonTable CMemoryScene::kButtons = {{
    {60, ButtonState::kLatching, 0},    // skip
    {368, ButtonState::kMomentary, 0},  // bookmark 1
    {372, ButtonState::kMomentary, 0},  // bookmark 2
    {376, ButtonState::kMomentary, 0},  // bookmark 3
    {64, ButtonState::kLatching, 0},    // review
    {4, ButtonState::kMomentary, 0},    // leave
}};

CMemoryScene::~CMemoryScene() = default;

int CMemoryScene::MemoryCount(int heroine) { return heroine >= 0 && heroine < kHeroines ? kMemoryCounts[heroine] : 0; }

std::string CMemoryScene::MemoryScenario(int heroine, int j) {
    if (j < 0 || j >= MemoryCount(heroine)) return {};
    return ReplayScenarioPath(AlbumScenarioName(10 * heroine + j));
}

int CMemoryScene::MemoryIndex(const std::string& name, int heroine) {
    const std::size_t at = name.find("/al_");
    if (at == std::string::npos || name.size() <= at + 9) return -1;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const char tens = name[at + 8];
    const char ones = name[at + 9];
    if (!digit(tens) || !digit(ones)) return -1;
    const int j = (tens - '0') * 10 + (ones - '0') - 1;
    return j >= 0 && j < MemoryCount(heroine) ? j : -1;
}

CScenarioEngine* CMemoryScene::Engine() const { return scene_parts::Engine(partGroup); }

void CMemoryScene::Guard(int frames) {
    if (CMouse* mouse = scene_parts::Mouse(*this)) mouse->SetGuardTime(frames);
}

void CMemoryScene::Answer() {
    m_answered = true;
    AnswerAndReturn(*this, {kSceneNo, scene::kBookmark});
}

void CMemoryScene::OnInit() {
    TakeCreationMessage();
    m_answered = false;
    // The flag comes from the system data file: a heroine it does not name
    // has no memories and no bookmark slots of her own.
    const int heroine = gameVars ? (gameVars->GetFlag(flag::kMemoryChoice) & 0xFF) : -1;
    if (heroine >= kHeroines || heroine < 0 || !Engine()) {
        platform::ReportError("memories: heroine " + std::to_string(heroine) +
                              " is not one of 0..3 (system flag 131); back to the bookmarks");
        Answer();
        return;
    }
    m_heroine = heroine;
    Prepare();
}

void CMemoryScene::Prepare() {
    ApplyButtons(false);
    scene_parts::SetAll(partGroup, true);
    scene_parts::ShowScreenTitle(partGroup, false);
    scene_parts::SetHelp(partGroup, m_helpText);
    scene_parts::ShowHelp(partGroup, true);
    if (gameVars) gameVars->SetRunningScene(kSceneNo);
    CScenarioEngine& engine = *Engine();
    engine.SetHistorySwitch(true);
    engine.PushHistory();
    m_state = kReading;
    m_bookmarkSlot = -1;
    m_dialog.reset();
}

// Another screen (the replay mode's start among them) may have set the
// shared row its own way; the table is put back, button by button, only
// where it differs, so a lit skip or review button stays lit.
void CMemoryScene::ApplyButtons(bool onlyChanged) {
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    if (!row) return;
    for (int i = 0; i < CButtonGroup::kCount; ++i) {
        const SideButton& b = kButtons[static_cast<std::size_t>(i)];
        if (onlyChanged && row->GetParamAt(i) == b.pictureBase && row->GetStateAt(i) == b.state) continue;
        row->SetStateAt(i, b.state);
        row->SetParamAt(i, b.pictureBase);
    }
}

void CMemoryScene::StepHelp(CPlane* target) {
    scene_parts::UpdateParts(partGroup, target);
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) {
        for (int i = 0; i < CButtonGroup::kCount; ++i) {
            if (row->GetStateAt(i) == ButtonState::kDisabled) continue;
            if (IsHovered(*row, i)) m_helpText = kButtons[static_cast<std::size_t>(i)].help;
            if (IsEntered(*row, i)) scene_parts::PlaySound(partGroup, SoundEffect::kButtonHover);
        }
    }
    scene_parts::SetHelp(partGroup, m_helpText);
    if (CHtmlPageView* help = scene_parts::HelpText(partGroup)) help->Update(target);
}

void CMemoryScene::OnMove(CPlane* target) {
    if (m_answered) return;
    CScenarioEngine* engine = Engine();
    if (!engine) return;
    ApplyButtons(true);
    StepHelp(target);

    bool skipRest = false;
    MoveQuestion(target, skipRest);
    if (skipRest) return;

    switch (m_state) {
        case kReading: MoveReading(target); break;
        case kSkipping: MoveSkipping(target); break;
        default: MoveReviewing(target); break;
    }
    if (!m_answered && engine->IsStopped()) EndOfMemory();
}

void CMemoryScene::MoveQuestion(CPlane* target, bool& skipRest) {
    if (m_bookmarkSlot == -1 || !m_dialog) return;
    m_dialog->Update(target);
    if (m_dialog->YesClicked()) {
        SaveBookmark(m_bookmarkSlot);
        Guard(guard::kAfterClick);
        m_bookmarkSlot = -1;
        m_dialog.reset();
        m_snapshot = CPlane(smart_ptr<CSurface>());
        skipRest = true;
        return;
    }
    if (m_dialog->NoClicked()) {
        Guard(guard::kAfterClick);
        m_bookmarkSlot = -1;
        m_dialog.reset();
        m_snapshot = CPlane(smart_ptr<CSurface>());
        return;
    }
    skipRest = true;
}

void CMemoryScene::MoveReading(CPlane* target) {
    CScenarioEngine& engine = *Engine();
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    int pressed = -1;
    for (int i = 0; row && i < CButtonGroup::kCount && pressed < 0; ++i)
        if (IsChosen(*row, i)) pressed = i;
    if (pressed >= 0) {
        // The window buttons are this scene's: the replay mode, which reads
        // the same row, must not take the click for its own buttons.
        row->GetButton(pressed).GetGui().ResetEvents();
        if (pressed != kLeave) {
            scene_parts::PlaySound(partGroup, SoundEffect::kButtonPress);
            Guard(guard::kAfterClick);
        }
        switch (pressed) {
            case kSkip: StartSkip(); break;
            case kReview: StartReview(); break;
            case kLeave: Leave(); return;
            default: PressBookmark(pressed - kFirstBookmark); break;
        }
    }
    engine.MoveModes(target);
    if (m_state == kReading && m_bookmarkSlot == -1) engine.InputModes();
}

void CMemoryScene::MoveSkipping(CPlane* target) {
    CScenarioEngine& engine = *Engine();
    // The row's clicks are read before the engine's move, which runs the
    // row's frames once more for the replay mode.
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    const bool stop = reading::LeftPush(scene_parts::Mouse(*this)) || (row && IsChosen(*row, kSkip));
    engine.MoveModes(target);
    m_skipCounter.Inc();
    if (m_skipCounter.ended && !engine.IsStopped()) reading::AdvancePage(engine);
    if (stop) EndSkip();
}

void CMemoryScene::MoveReviewing(CPlane* target) {
    CScenarioEngine& engine = *Engine();
    CButtonGroup* row = scene_parts::ButtonRow(partGroup);
    CMouse* mouse = scene_parts::Mouse(*this);
    // A press on a button is the button's (its frame keeps it from the
    // mouse), so a click on the review button steps back, and a click
    // anywhere else resumes reading.
    if (reading::LeftPush(mouse)) {
        Guard(guard::kAfterClick);
        if (m_historyPos < engine.GetStateHistory().size()) {
            // Reading goes on from the message shown; what came after it is
            // read again, so its history goes.
            ShowHistoryEntry(m_historyPos, true);
            engine.CutHistory(m_historyPos);
        }
        EndReview();
    } else if (reading::RightPush(mouse) || reading::EscapePush(scene_parts::Keys(*this))) {
        if (!engine.GetStateHistory().empty()) engine.RestoreState(engine.GetStateHistory().back(), true, false);
        Guard(guard::kAfterClick);
        EndReview();
        if (engine.GetTextObject()) engine.GetTextObject()->Layout(true);
    } else if (row && IsChosen(*row, kReview)) {
        // One message further back; the first captured one is the oldest.
        if (m_historyPos >= 2 && m_historyPos <= engine.GetStateHistory().size()) {
            --m_historyPos;
            ShowHistoryEntry(m_historyPos, false);
        }
        Guard(guard::kAfterClick);
    }
    engine.MoveModes(target);
}

void CMemoryScene::ShowHistoryEntry(std::size_t pos, bool wholeState) {
    CScenarioEngine& engine = *Engine();
    if (pos == 0 || pos > engine.GetStateHistory().size()) return;
    // While browsing only the text changes; resuming takes the whole state
    // of the message, its picture and music too.
    engine.RestoreState(engine.GetStateHistory()[pos - 1], !wholeState, wholeState);
    reading::RevealAll(engine);
}

void CMemoryScene::StartSkip() {
    m_state = kSkipping;
    m_skipCounter.Set(0, Engine()->GetSkipFrames(), 1);
    m_skipCounter.Reset();
    if (gameVars) gameVars->SetFlag(flag::kVoicesOff, 1);
}

void CMemoryScene::EndSkip() {
    m_state = kReading;
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) row->SetStateAt(kSkip, kButtons[kSkip].state);
    if (gameVars) gameVars->SetFlag(flag::kVoicesOff, 0);
}

void CMemoryScene::StartReview() {
    CScenarioEngine& engine = *Engine();
    m_state = kReviewing;
    if (engine.GetTextObject()) {
        engine.GetTextObject()->colorOverride = true;
        engine.GetTextObject()->overrideColor = engine.GetBacklogColor();
    }
    // OnInit put the first page into the history: it is never empty here.
    engine.StartHistory();
    m_historyPos = engine.GetStateHistory().size();
    ShowHistoryEntry(m_historyPos, false);
}

void CMemoryScene::EndReview() {
    CScenarioEngine& engine = *Engine();
    m_state = kReading;
    if (CButtonGroup* row = scene_parts::ButtonRow(partGroup)) row->SetStateAt(kReview, kButtons[kReview].state);
    if (engine.GetTextObject()) engine.GetTextObject()->colorOverride = false;
}

void CMemoryScene::PressBookmark(int b) {
    const int slot = BookmarkSlot(m_heroine, b);
    smart_ptr<CSaveManager> saves = GetSaveManager();
    if (!saves->IsSlotUsed(saves->ReadSlot(slot))) {
        SaveBookmark(b);
        return;
    }
    // The question over a darkened copy of the screen as it is now.
    m_snapshot = CPlane();
    m_snapshot->Resize(game_screen::kWidth, game_screen::kHeight);
    OnDraw(&m_snapshot);
    m_snapshot->FadeEffect(game_screen::kDimLevel, nullptr);
    m_dialog = std::make_unique<CYesNoBox>(*partGroup, kOverwriteQuestion);
    m_bookmarkSlot = b;
}

void CMemoryScene::SaveBookmark(int b) {
    const int slot = BookmarkSlot(m_heroine, b);
    // The save manager writes the new file beside the old one and swaps them
    // only once it is whole: a failed write leaves the old bookmark.
    if (!GetSaveManager()->SaveGame(slot, partGroup->GetEngine(), false))
        platform::ReportError("memories: bookmark " + std::to_string(b + 1) + " could not be saved into slot " +
                              std::to_string(slot) + "; the slot keeps what it held");
}

void CMemoryScene::CloseRun() {
    CScenarioEngine& engine = *Engine();
    if (gameVars) gameVars->SetFlag(flag::kVoicesOff, 0);
    scene_parts::StopMusic(partGroup);
    if (CSoundListPlayer* effects = scene_parts::SoundEffects(partGroup)) effects->ResetPlayState();
    // The replay mode goes; a stack the stopped engine already emptied has
    // nothing to return from.
    if (engine.GetModeControl() && !engine.GetModeControl()->IsEnd()) engine.GetModeControl()->ReturnScene();
    if (engine.GetTextObject()) engine.GetTextObject()->colorOverride = false;
    if (engine.GetMesNext()) engine.GetMesNext()->SetVisible(true);
    if (gameVars) gameVars->SetFlag(flag::kScriptAutoPlayEnded, 1);
}

void CMemoryScene::Leave() {
    Engine()->StopAllKeepMark();
    CloseRun();
    Answer();
}

void CMemoryScene::EndOfMemory() {
    CScenarioEngine& engine = *Engine();
    CloseRun();
    if (gameVars && gameVars->GetFlag(flag::kStoryBroken) != 0) {
        Answer();
        return;
    }
    const std::string name = engine.GetScenarioFileName();
    const int j = MemoryIndex(name, m_heroine);
    if (j < 0) {
        platform::ReportError("memories: \"" + name + "\" names none of heroine " + std::to_string(m_heroine + 1) +
                              "'s memories; nothing is marked");
        Answer();
        return;
    }
    if (gameVars) gameVars->MarkAlbumEntrySeen(m_heroine, j);
    for (int k = j + 1; k < MemoryCount(m_heroine); ++k) {
        if (!gameVars || !gameVars->IsMemoryScenarioRead(m_heroine, k)) continue;
        if (engine.StartScenario(MemoryScenario(m_heroine, k)) != MessageStep::kShown) break;
        Prepare();
        return;
    }
    Answer();
}

void CMemoryScene::OnDraw(CPlane* target) {
    CScenarioEngine* engine = Engine();
    if (m_answered || !engine) return;
    if (m_bookmarkSlot != -1 && m_dialog) {
        if (target && *target && m_snapshot) (*target)->BltMode0(m_snapshot.get(), 0, 0);
        m_dialog->Draw(target);
        return;
    }
    if (engine->GetMesNext()) engine->GetMesNext()->SetVisible(m_state == kReading);
    engine->DrawModes(target);
}

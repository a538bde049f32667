#include "game/engine/scenario_engine.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "frame/file.h"
#include "frame/key_base.h"
#include "frame/load_report.h"
#include "frame/mouse.h"
#include "frame/text_encoding.h"
#include "game/engine/backlog.h"
#include "game/engine/html_text.h"
#include "game/engine/message_step.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_diagnostics.h"
#include "game/engine/scenario_state.h"
#include "game/engine/text_source.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/button_list.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_vars.h"
#include "game/shell/gui_frame.h"
#include "game/shell/html_page_view.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "game/shell/reading_row.h"
#include "game/shell/scene_numbers.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "game/transitions/fade.h"
#include "game/transitions/game_screen.h"
#include "platform/diagnostics.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"
#include "sound/sound_list_player.h"
#include "sound/volume_mixer.h"

namespace {

// Mouse guard after the engine picks a base mode, so that the click that
// ended the previous screen is not read again.
constexpr int kGuardFrames = 10;
// Music fades in over this long, whatever the caller asks.
constexpr std::uint32_t kBgmFadeInMs = 5000;

// "<if n>" of the story's text: the first part shows while game variable n
// (the one "flagset" writes) is non-zero. It reads the engine's variables at
// each reading, so a message laid out again follows them.
class VariableCondition : public CTextCondition {
public:
    explicit VariableCondition(const CScenarioEngine& engine) : engine_(engine) {}
    std::uint8_t IsTrue(int n) override {
        const smart_ptr<CGameVars> vars = engine_.GetGameVars();
        if (!vars || n < 0 || n >= kTableSize) return 0;
        return vars->GetVar(n) != 0 ? 1 : 0;
    }
    const CScenarioEngine& Engine() const { return engine_; }

private:
    const CScenarioEngine& engine_;
};

// Takes the engine's condition off a text object that leaves it.
void DropCondition(const CScenarioEngine& engine, CHtmlText* text) {
    if (!text) return;
    const auto* condition = dynamic_cast<const VariableCondition*>(text->condition.get());
    if (condition && &condition->Engine() == &engine) text->condition.Release();
}

}  // namespace

// A saved game keeps 31 bytes of the scenario's path: a scenario jumped to
// by a longer one could be played but never saved and loaded again. It does
// not start, and the story stops as for a missing one (the title comes back).
bool CScenarioEngine::JumpFitsASave(const std::string& path) {
    if (!std::exchange(jumpTooLong, false)) return true;
    const std::string asker = std::exchange(jumpAsker, std::string());
    platform::ReportError("scenario \"" + path + "\" not started: its path is longer than the " +
                          std::to_string(CScenarioState::kNameSize - 1) + " bytes a saved game keeps" +
                          (asker.empty() ? std::string() : "; asked by " + asker) + "; the story stops");
    scenarioChanged = false;
    pendingScenario.clear();
    StopAllKeepMark();
    return false;
}

CScenarioEngine::CScenarioEngine() {
    reveal.Set(0, kRevealAll, 1);
    ResetFades();
    backLog = MakeSmart<CBackLog>();
    popup = MakeSmart<CScriptSub>();
    mesNext = MakeSmart<CGameSubTask>();
    defaultTextState = MakeSmart<CTextSource>();
    // The list of "#SELECTBUTTON_DEFINE" is the engine's own; the other
    // picture lists are handed over at start-up or made by the layout.
    selectButtons = MakeSmart<CPlaneLoaderEx>();
    autoAllowed = true;
    startScene.clear();
    startSceneAsker.clear();
}

// The members go in the reverse of their order (the header says why the last
// four are where they are). The message text may outlive the engine, so it
// first loses the condition that reads the engine's variables.
CScenarioEngine::~CScenarioEngine() { DropCondition(*this, messageText.get()); }

void CScenarioEngine::SetTextObject(smart_ptr<CHtmlText> text) {
    DropCondition(*this, messageText.get());
    messageText = text;
    if (!messageText) return;
    messageText->condition = MakeSmart<VariableCondition>(*this);
    FitPageToScreen();
}

// A page of the message text ends with the last line whose glyphs end on
// the screen: the lines below it would be cut off or drawn for nothing, and a
// message without page breaks would be laid out whole in one frame.
void CScenarioEngine::FitPageToScreen() {
    if (!messageText) return;
    messageText->pageHeight = std::max(1, game_screen::kHeight - messageY - messageText->rubySize);
}

// ---------------------------------------------------------------- settings

void CScenarioEngine::SetMessageStep(int n) { reveal.step = n; }

void CScenarioEngine::SetMessagePos(int x, int y) {
    messageX = x;
    messageY = y;
    FitPageToScreen();
}

void CScenarioEngine::GetMessagePos(int& x, int& y) {
    x = messageX;
    y = messageY;
}

void CScenarioEngine::SetAutoFlag(bool allowed) {
    autoAllowed = allowed;
    if (!allowed) autoOn = false;
}

void CScenarioEngine::SetAutoOn(bool on) {
    if (!on)
        autoOn = false;
    else if (autoAllowed)
        autoOn = true;
}

bool CScenarioEngine::GetAutoFlag() { return autoOn; }

int CScenarioEngine::GetCharacterId(int slot) {
    if (slot < 0 || slot >= kSlots) return -1;
    return charaNumber[static_cast<std::size_t>(slot)];
}

int CScenarioEngine::GetBgNumber() { return bgNumber; }

int CScenarioEngine::GetBgIndex() {
    if (bgNumber == -1) return -1;
    int index = bgNumber;
    if (const smart_ptr<CPlaneLoaderEx> list = GetPlaneList(PlaneList::kBackground)) {
        if (smart_ptr<IndexMap> map = list->GetIndexMap()) map->Map(index);
    }
    return index;
}

int CScenarioEngine::GetBgmNumber() { return bgmNumber; }

bool CScenarioEngine::GetBgmLoop() { return bgmLoop; }

void CScenarioEngine::SetPlaneList(PlaneList which, smart_ptr<CPlaneLoaderEx> list) {
    const auto i = static_cast<std::size_t>(which);
    if (i >= planeLists.size()) return;
    planeLists[i] = list;
}

smart_ptr<CPlaneLoaderEx> CScenarioEngine::GetPlaneList(PlaneList which) const {
    const auto i = static_cast<std::size_t>(which);
    if (i >= planeLists.size()) return smart_ptr<CPlaneLoaderEx>();
    return planeLists[i];
}

bool CScenarioEngine::GetLastMessagePart(CPlane& plane, int& x, int& y) {
    if (windowParts.empty()) return false;
    plane = windowParts.back().picture;
    x = windowParts.back().x;
    y = windowParts.back().y;
    return true;
}

// ---------------------------------------------------------------- picture state

void CScenarioEngine::ResetFades() {
    bgNumber = -1;
    previousBg = -1;
    bgEffect = 0;
    bgRestored = false;
    bgFade.Set(0, kPhaseEnd, 16);
    for (int s = 0; s < kSlots; ++s) {
        const auto i = static_cast<std::size_t>(s);
        charaNumber[i] = -1;
        charaEffect[i] = 0;
        charaFade[i].Set(0, kPhaseEnd, 16);
        previousChara[i] = -1;
        slotOrder[i] = -1;
    }
    autoOn = false;
    messageShown = false;
    stopped = false;
}

bool CScenarioEngine::IsFadeDone() {
    const auto settled = [](const CCounter& fade) { return fade.current <= 0 || fade.current >= kPhaseEnd; };
    if (!settled(bgFade)) return false;
    for (const CCounter& fade : charaFade)
        if (!settled(fade)) return false;
    return true;
}

// ---------------------------------------------------------------- the story run

MessageStep CScenarioEngine::StartScenario(const std::string& name) {
    ResetFades();
    scenarioChanged = false;
    // A jump's page not yet taken up by the reading mode (it may stand under
    // another mode for some frames) is no longer the page once another
    // scenario starts; the jump road marks its own page after this.
    jumpPageAdded = false;
    pendingScenario.clear();
    std::string asker = std::exchange(jumpAsker, std::string());
    if (name.empty()) asker = startSceneAsker;
    const std::string path = name.empty() ? startScene : name;
    const std::string askedBy = asker.empty() ? std::string() : "; asked by " + asker;
    std::string outcome = std::exchange(notStartedOutcome, std::string());
    const std::string follows = "; " + (outcome.empty() ? std::string("the story stops") : std::move(outcome));

    // The text is read into a buffer of the engine's own that ends in a 0
    // byte (the reader stops at it; an image from memory carries none), and
    // it replaces the loaded text only once it is complete: the message text
    // and the backlog may still point into the old one.
    std::vector<std::uint8_t> bytes;
    CFile file;
    const int read = path.empty() ? -1 : file.ReadVector(path, bytes);
    if (read != 0) {
        // Said before the story stops and the title comes back, with the
        // file looked for and why it did not load.
        platform::ReportError(path.empty() ? "scenario: no scenario to start (the layout names no first scenario "
                                             "with #start_scene)" +
                                                 follows
                                           : "scenario \"" + path + "\" not loaded: " +
                                                 ReadFailureReason(read, file.GetOpenError()) + askedBy + follows);
        StopAllKeepMark();
        return MessageStep::kNotStarted;
    }
    if (bytes.empty()) {
        // An empty file reads as a story that ends at once. It is read also
        // where an archive holds the same name: a loose file comes first.
        const std::string behind = file.GetArchive().empty() ? CFile::ArchiveBehind(path) : std::string();
        platform::ReportErrorOnce(
            "empty scenario:" + path,
            "scenario \"" + path + "\" is empty (0 bytes)" + askedBy + "; the story ends there" +
                (behind.empty() ? std::string()
                                : "; the archive " + behind +
                                      " holds it too, but a loose file is read first: remove the empty file to play "
                                      "the archive's"));
    }
    scenarioUtf8 = SavedAsUtf8(bytes.data(), bytes.size());
    // The commands it gives name the file read, which a name found by case
    // spells otherwise.
    if (const std::string note = EncodingNote(path, scenario_report::kEncodingRule, bytes.data(), bytes.size(),
                                              file.GetArchive().empty() ? CFile::DiskSpelling(path) : std::string());
        !note.empty())
        platform::ReportErrorOnce("utf-8:" + path, note);
    // Bytes that cannot be text (a damaged archive entry, a file that is no
    // scenario) would read as a blank page up to the first NUL byte and then
    // end the story: such a scenario takes the road of a missing one.
    const std::string notText =
        scenarioUtf8 ? std::string()
                     : NotShiftJisReason(bytes.data(), bytes.size(), file.GetArchive(), scenario_report::kEncodingRule);
    if (!notText.empty()) {
        platform::ReportError("scenario \"" + path + "\" not loaded: " + notText + askedBy + follows);
        StopAllKeepMark();
        return MessageStep::kNotStarted;
    }
    if (file.GetArchive().empty()) scenario_report::ReportCaseTwins(path, askedBy);
    std::vector<char> text(bytes.begin(), bytes.end());
    text.push_back('\0');
    AdoptScenarioText(std::move(text));
    scenarioPath = path;
    {
        // Said of the whole file at once, whichever way its conditions read.
        const platform::ReportSource source(path);
        scenario_report::ReportConditionMistakes(*this);
        scenario_report::ReportStrayText(*this);
        scenario_report::ReportCommandsAfterJump(*this);
        // A character Shift-JIS has no form for, pasted in as UTF-8, shows
        // as two others.
        if (!scenarioUtf8) {
            for (const Utf8Character& c : FindFourByteUtf8(bytes.data(), bytes.size()))
                platform::ReportErrorOnce("utf-8 character:" + path + ":" + std::to_string(c.offset),
                                          FourByteUtf8Message(path, bytes.data(), c));
        }
    }

    defaultTextState->ShareText(ShareScenarioText());
    messageText->committed = *defaultTextState;
    messageText->working = *defaultTextState;
    if (gameVars) gameVars->MarkScenarioSeen(path);
    // A first message that ends the text (a tag that cannot be read, no
    // "<HR>") ends the story as any other message does: the reading does not
    // go on from inside it. A restore places the reading itself afterwards.
    const MessageStep result = RunNextMessage();
    if (result == MessageStep::kEnded && !restoring) StopAll();
    return result;
}

void CScenarioEngine::AdoptScenarioText(std::vector<char> text) {
    scenarioText = std::make_shared<const std::vector<char>>(std::move(text));
    scenarioLines.SetText(std::string_view(scenarioText->data(), scenarioText->size()));
}

std::size_t CScenarioEngine::GetScenarioLine(const char* at) const {
    const std::vector<char>& text = *scenarioText;
    if (!at || text.empty() || at < text.data() || at >= text.data() + text.size()) return 0;
    return scenarioLines.LineOf(std::size_t(at - text.data()));
}

std::optional<mode::ModeNo> CScenarioEngine::PickBaseMode() {
    if (!gameVars) return std::nullopt;
    switch (gameVars->GetRunningScene()) {
        case scene::kEventSelect:
        case scene::kBookmark:
        case scene::kMemory: return mode::kReplayReading;
        case scene::kCinema: return mode::kCinemaReading;
        case scene::kMain:
        case scene::kTechScenario: {
            gameVars->SetFlag(flag::kScriptAutoPlayEnded, 0);
            const mode::ModeNo resume = gameVars->GetBaseMode();
            switch (resume) {
                case mode::kReading:
                case mode::kAutoPlay:
                case mode::kSkip:
                case mode::kRewind:
                case mode::kHistoryReplay: return resume;
                default:
                    // A story screen without a mode would show nothing and take no
                    // input: it reads again.
                    platform::ReportError("scenario: no base mode for system flag 2 = " +
                                          std::to_string(mode::Number(resume)) + "; reading mode instead");
                    return mode::kReading;
            }
        }
        default: return std::nullopt;
    }
}

int CScenarioEngine::MoveModes(CPlane* target) {
    if (scenarioChanged) {
        const std::string path = pendingScenario;
        // The start clears the request before it runs the first message, so
        // a jump that message asks for ("goscene", "selectflag") stays
        // pending for the next move instead of being dropped here.
        // The new scenario's first page is a page read like any other: the
        // state history ends with it, so a save made on it keeps this page
        // and not the last one of the scenario before the jump. A first page
        // that jumps on is never shown and is not kept.
        if (JumpFitsASave(path) && StartScenario(path) == MessageStep::kShown && !scenarioChanged && historySwitch &&
            !messageText->glyphBoxes.empty()) {
            stateHistory.push_back(CaptureState());
            jumpPageAdded = true;
        }
    }
    for (;;) {
        modeControl->OnMove(target);
        if (stopped) {
            if (modeControl->IsEnd()) return 1;
            modeControl->ReturnScene();
            continue;
        }
        if (!modeControl->IsEnd()) return 0;
        const std::optional<mode::ModeNo> base = PickBaseMode();
        if (!base) return 0;
        modeControl->JumpMode(*base);
        if (mouse) mouse->SetGuardTime(kGuardFrames);
    }
}

int CScenarioEngine::DrawModes(CPlane* target) {
    modeControl->OnDraw(target);
    return 0;
}

int CScenarioEngine::MoveAndDraw(CPlane* target) {
    // The frame shows what the last move left; this frame's move comes after.
    const int drawn = DrawModes(target);
    return drawn | MoveModes(target);
}

void CScenarioEngine::InputModes() {
    smart_ptr<CKeyBase> k = key;
    smart_ptr<CMouse> m = mouse;
    modeControl->OnInput(k, m);
}

MessageStep CScenarioEngine::AdvanceMessage(bool wait) {
    if (wait && !IsFadeDone()) return MessageStep::kShown;
    StopVoice();
    mesNext->Start(false);
    const bool browsing = backLog->IsBrowsing();
    if (!browsing) messageText->committed = messageText->working;
    const MessageStep result = RunNextMessage();
    reveal.current = reveal.start;
    if (backLog->IsBrowsing()) reveal.current = reveal.end;
    backLog->SetBrowsing(false);
    if (historySwitch) stateHistory.push_back(CaptureState());
    if (result == MessageStep::kEnded) StopAll();
    return result;
}

// An old message is shown again as it was: laid out and drawn in the override
// colour, without running its commands a second time (they changed variables,
// sounds and jumps once already) and without a second backlog entry.
MessageStep CScenarioEngine::ReplayMessage(const CTextSource& state) {
    const CTextSource saved = messageText->committed;
    const bool wasRestoring = restoring;
    messageText->committed = state;
    messageText->colorOverride = true;
    restoring = true;
    const MessageStep result = RunNextMessage();
    restoring = wasRestoring;
    messageText->colorOverride = false;
    messageText->committed = saved;
    return result;
}

// ---------------------------------------------------------------- page history

void CScenarioEngine::PushHistory() { stateHistory.push_back(CaptureState()); }

void CScenarioEngine::StartHistory() {
    if (stateHistory.empty()) PushHistory();
}

void CScenarioEngine::DropNewestPage() {
    if (!stateHistory.empty()) stateHistory.pop_back();
}

void CScenarioEngine::CutHistory(std::size_t n) {
    if (n < stateHistory.size()) stateHistory.resize(n);
}

void CScenarioEngine::ClearHistory() {
    stateHistory.clear();
    choiceHistory.clear();
}

void CScenarioEngine::SetHistory(std::vector<smart_ptr<CScenarioState>> states,
                                 std::vector<smart_ptr<CScenarioState>> choiceStates) {
    stateHistory = std::move(states);
    choiceHistory = std::move(choiceStates);
}

void CScenarioEngine::KeepChoicePage() {
    if (!stateHistory.empty()) choiceHistory.push_back(stateHistory.back());
    stateHistory.clear();
}

smart_ptr<CScenarioState> CScenarioEngine::TakeLastChoicePage() {
    if (choiceHistory.empty()) return smart_ptr<CScenarioState>();
    smart_ptr<CScenarioState> choice = choiceHistory.back();
    choiceHistory.pop_back();
    stateHistory.clear();
    stateHistory.push_back(choice);
    return choice;
}

int CScenarioEngine::ShowBackLogEntry(int n) {
    backLog->SetBrowsing(false);
    if (backLog->Scroll(n) != 0) return 1;
    const smart_ptr<CTextBufferEx> entry = backLog->GetCurrent();
    if (!entry || !entry->state) return 1;
    return StepCode(ReplayMessage(*entry->state));
}

// ---------------------------------------------------------------- music and stopping

void CScenarioEngine::PlayBgm(int n, bool loop) {
    bgmLoop = loop;
    if (n == -1) {
        if (musicPlayer) musicPlayer->Stop();
        bgmNumber = -1;
        return;
    }
    bgmNumber = n;
    // A number outside the list is only recorded.
    if (!musicPlayer || n < 0 || n >= musicPlayer->GetCount()) return;
    if (loop)
        musicPlayer->Play(n);
    else
        musicPlayer->PlayOnceIfChanged(n);
}

void CScenarioEngine::PlayBgmFadeIn(int n, bool loop, int /*time*/) {
    PlayBgm(n, loop);
    if (!musicPlayer || n < 0 || n >= musicPlayer->GetCount()) return;
    if (smart_ptr<CVolumeMixer> mixer = musicPlayer->GetMixer()) mixer->FadeStart(1, kBgmFadeInMs, true);
}

void CScenarioEngine::Stop(int mark) {
    stopped = true;
    if (gameVars) gameVars->SetFlag(flag::kStoryBroken, mark);
    if (musicPlayer) musicPlayer->Stop();
    ClearStoryLeftovers();
}

void CScenarioEngine::ClearStoryLeftovers() {
    if (soundEffects) {
        soundEffects->ResetPlayState();
        soundEffects->ReleaseAll();
    }
    popup->Clear();
    StopVoice();
    nameString = -1;
}

void CScenarioEngine::StopAll() { Stop(0); }

void CScenarioEngine::StopAllKeepMark() { Stop(1); }

void CScenarioEngine::SetMessageSpeed(int i) {
    if (i < 0 || i >= kSpeeds) return;
    const auto k = static_cast<std::size_t>(i);
    reveal.step = messageSpeeds[k];
    if (buttons) buttons->SetParamAt(ReadingButton::kMessageSpeed, speedButtonParams[k]);
    if (gameVars) gameVars->SetMessageSpeed(i);
}

void CScenarioEngine::ResetLayers() {
    for (const smart_ptr<CPlaneLoaderEx>& list : planeLists)
        if (list) list->ReleaseAll();
    if (partGroup) partGroup->ResetAll();
}

// ---------------------------------------------------------------- marks

// The first mark borrows the message-window button pictures. No engine state
// is tied to the first two marks: the modes read their clicks through the
// marks' frames.
CPlaneLoaderEx* CScenarioEngine::MarkXOwner::GetMarkPictures() { return engine_.buttonPictures.get(); }

void CScenarioEngine::MarkXOwner::ClearMarkFlag() {}

bool CScenarioEngine::MarkBOwner::IsMarkStateOn() { return false; }

int CScenarioEngine::MarkBOwner::GetBusy() { return 1; }

int CScenarioEngine::MarkBOwner::GetMarkValue() { return 0; }

void CScenarioEngine::MarkBOwner::ApplyMarkValue(int) {}

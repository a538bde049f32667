#pragma once
// CScenarioEngine: the one object that runs a story. It holds the scenario
// text and the message text object, the picture and sound lists, the state of
// the story picture (background, three standing characters, sixteen effect
// slots), the music state, the backlog, the popup window, the choice list and
// the stack of main-screen modes. The startup scene makes one, hands it the
// shared objects through its setters and has it read the layout
// configuration; a host scene then drives it once a frame through MoveModes,
// InputModes and DrawModes, and the modes call its drawing operations.
//
// The engine's operations live in several files, one purpose each:
//   scenario_engine.cpp     construction, accessors, the run of a story
//                           (StartScenario, MoveModes, AdvanceMessage ...)
//   layout_config.cpp       LoadConfig and the objects it builds
//   voice_playback.cpp      PlayVoice, StopVoice, PollVoice
//   scenario_commands.cpp   RunNextMessage and the script commands
//   story_drawing.cpp       the update and draw steps of the story picture
//   scenario_state.cpp      CaptureState and RestoreState
//
// The story state is private: the modes and the scenes change it through the
// operations below (the page history, the base mode, the reveal of the
// message ...) and read it through const accessors; the shared objects are
// reached through accessors that answer copies of their handles. The engine's
// own files that work on the state outside its member functions (the script
// commands) do so through the nested helpers they define.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/counter.h"
#include "frame/counter_step.h"
#include "frame/smart_ptr.h"
#include "game/engine/choice_list.h"
#include "game/engine/engine_results.h"
#include "game/engine/line_index.h"
#include "game/engine/message_step.h"
#include "game/engine/scenario_engine_interface.h"
#include "game/shell/gui_button_abc.h"
#include "game/shell/mode_numbers.h"
#include "graphics/plane.h"

class CAdvModeControl;
class CBackLog;
class CFade;
class CFadeFactory;
class CGUIFrame;
class CGameSubTask;
class CGameVars;
class CKeyBase;
class CMouse;
class CPartGroup;
class CScenarioState;
class CScriptSub;
class CSoundFactoryBase;
class CTextLoader;
class ISound;

// One of the sixteen effect slots: a whole-screen fade object's id, its phase
// (stepped towards its end and held there), whether it is drawn, and the
// background picture it captured (-1 none).
struct EffectSlot {
    int fadeId = 0;
    CClampCounter alpha;
    bool visible = false;
    int bgNumber = -1;
};

// The engine's picture lists, each filled by its layout key: the
// backgrounds (#BG_DEFINE), the standing characters (#SC_DEFINE), the faces
// (#FACE_DEFINE), the name pictures (#NAME_DEFINE) and the system
// backgrounds the scenes draw (#SYSTEMBG_DEFINE).
enum class PlaneList { kBackground, kCharacter, kFace, kName, kSystemBg };
inline constexpr std::array<PlaneList, 5> kPlaneLists = {PlaneList::kBackground, PlaneList::kCharacter,
                                                         PlaneList::kFace, PlaneList::kName, PlaneList::kSystemBg};

// A message-window part of "#mes_parts": its picture (loaded from its file),
// its place, and the extra word that would select what the picture shows.
struct WindowPart {
    CPlane picture;
    int x = 0;
    int y = 0;
    std::int32_t word = 0;
};

class CScenarioEngine : public IScenarioEngine {
public:
    static constexpr int kSlots = 3;
    static constexpr int kEffectSlots = 16;
    static constexpr int kGameOptions = 16;
    static constexpr int kSpeeds = 4;
    // The end of the reveal counter: "every character of the message".
    static constexpr int kRevealAll = 0x3FFFFFFF;
    // Phase of a finished background or character change.
    static constexpr int kPhaseEnd = 256;

    CScenarioEngine();
    CScenarioEngine(const CScenarioEngine&) = delete;
    CScenarioEngine& operator=(const CScenarioEngine&) = delete;

    // ---- Virtual operations, in slot order ---------------------------------

    // Draws every message-window part (story_drawing.cpp).
    virtual void DrawMessageWindow(CPlane* target);
    // Reads the layout configuration (layout_config.cpp).
    virtual LayoutRead LoadConfig(const std::string& fileName);
    // The reveal counter's step.
    virtual void SetMessageStep(int n);
    virtual void SetMessagePos(int x, int y);
    void GetMessagePos(int& x, int& y) override;
    // Starts a scenario file; the empty name starts the start scene. The
    // result of the first message; kNotStarted when the file cannot be
    // loaded, which leaves the loaded scenario as it was and stops the story.
    virtual MessageStep StartScenario(const std::string& name);
    // What the message of a scenario that cannot start says comes next, for
    // the next StartScenario alone ("the story stops" when none is given): a
    // scene that goes on without its scenario says where it goes.
    void SetNotStartedOutcome(std::string what) { notStartedOutcome = std::move(what); }
    // DrawModes OR MoveModes.
    virtual int MoveAndDraw(CPlane* target);
    // The per-frame move; 1 when the story run has ended (engine stopped and
    // every mode gone), else 0.
    virtual int MoveModes(CPlane* target);
    // The top mode draws; 0.
    virtual int DrawModes(CPlane* target);
    // Goes on to the next message; with wait, nothing happens (kShown) while
    // a background or character change runs. kEnded when the scenario has
    // ended.
    virtual MessageStep AdvanceMessage(bool wait);
    // Shows the message at the given text state once more, in the text's
    // override colour, without running its commands; the text state is put
    // back afterwards.
    virtual MessageStep ReplayMessage(const CTextSource& state);
    // Shows the backlog entry n steps away: the replay's StepCode; 1 when the
    // backlog cannot scroll there.
    virtual int ShowBackLogEntry(int n);
    // The top mode's input step with the engine's key and mouse.
    virtual void InputModes();
    // Auto allowed; false also turns auto off.
    virtual void SetAutoFlag(bool allowed);
    // On only while auto is allowed.
    virtual void SetAutoOn(bool on);
    virtual bool GetAutoFlag();
    virtual int GetCharacterId(int slot);
    virtual int GetBgNumber();
    // -1 without a background, else its number mapped by the background
    // list's index object.
    virtual int GetBgIndex();
    virtual int GetBgmNumber();
    virtual bool GetBgmLoop();
    ~CScenarioEngine() override;
    // Background and character transitions (story_drawing.cpp). The modes
    // call the draw steps with a second argument of 1; the drawing is the
    // same whatever it is, so one signature serves both callers.
    virtual void UpdateBackground(CPlane* target);
    virtual void DrawBackground(CPlane* target, int fromMode = 0);
    virtual void UpdateStandCharacters(CPlane* target);
    virtual void DrawStandCharacters(CPlane* target, int fromMode = 0);
    // Clears the picture state: no background, empty slots, auto off, not
    // stopped.
    virtual void ResetFades();
    // The message step: lays the next message out and runs its commands;
    // kShown, or kEnded at the end of the text or on a syntax error
    // (scenario_commands.cpp).
    virtual MessageStep RunNextMessage();
    // No background or character change is under way.
    virtual bool IsFadeDone();

    // ---- The story picture (story_drawing.cpp) -----------------------------

    // Effect slots first .. first + 7 (first 0 or 8).
    void DrawEffects(CPlane* target, int first);
    void StepEffects(CPlane* target, int first);
    // The whole message text, or its first n glyphs.
    void DrawMessageText(CPlane* target);
    void DrawMessageGlyphs(CPlane* target, int n);
    // Entry n of the name-plate texts; nothing for -1 or past the list.
    void DrawNamePlate(CPlane* target, int n);

    // ---- Script commands (scenario_commands.cpp) ---------------------------

    // Requests "scenario/" + name + ".html" for the next move.
    // asker names the tag that asked for it ("scenario/a.html line 3
    // (<goscene b>)"), for the message when the scenario cannot start.
    void LoadScenario(const std::string& name, const std::string& asker = std::string());
    // Ends a select block: finishes the transitions and opens the choice mode.
    void ShowChoices();
    // Every running background and character change completes at once.
    void FinishTransitions();

    // ---- Voices (voice_playback.cpp) ---------------------------------------

    // Plays "./snd/voice/" + name + ".ogg" as the current voice, unless the
    // voices (or this heroine's voice) are switched off. A name that is no
    // plain file name (a folder in it, or a "/" that ended it inside the tag
    // at `tag`, the <VOICE> tag after its "<") is refused before any file
    // is looked at, and said once with the scenario's file and line.
    void PlayVoice(const std::string& name, const char* tag = nullptr);
    // Stops the current voice when it plays.
    void StopVoice();
    VoiceStatus PollVoice();

    // ---- State records (scenario_state.cpp) --------------------------------

    smart_ptr<CScenarioState> CaptureState();
    // Puts the engine back to the record; with captureFirst only the
    // variables, scenario, text position and name string change. A record
    // refused (CheckRestorable) changes nothing.
    RestoreResult RestoreState(const smart_ptr<CScenarioState>& record, bool captureFirst, bool withTransition);

    // ---- Music and stopping ------------------------------------------------

    // n -1 stops; n past the music list only records it; a looped n that
    // already plays goes on.
    void PlayBgm(int n, bool loop);
    // As PlayBgm, then the music fades in over 5000 ms whatever time says.
    void PlayBgmFadeIn(int n, bool loop, int time);
    // Ends the story run: music, sound effects, popups, voice and the name
    // plate stop (ClearStoryLeftovers).
    // flag::kStoryBroken = 0 (the routing goes on to the staff roll) ...
    void StopAll();
    // ... or 1 (back to the title).
    void StopAllKeepMark();
    // What the story on screen leaves behind that no saved game holds goes:
    // its sound effects, popups and voice stop and its name plate is taken
    // down. The end of a story does this; so does a game loaded over a
    // running story (from the in-game menu), which otherwise went on under
    // the previous speaker's name and voice.
    void ClearStoryLeftovers();
    // Message speed i (0 high, 1 normal, 2 low, 3 special): the reveal step,
    // the speed button's picture and flag::kMessageSpeed.
    void SetMessageSpeed(int i);
    // Every picture list of the engine and of the part group frees its
    // loaded pictures.
    void ResetLayers();

    // ---- Pending scenario --------------------------------------------------

    std::string GetScenarioName() const { return pendingScenario; }
    bool IsScenarioChanged() const { return scenarioChanged; }
    void SetScenarioName(const std::string& path, bool changed) {
        pendingScenario = path;
        scenarioChanged = changed;
        jumpTooLong = false;
    }

    // ---- Shared objects: setters (start-up) --------------------------------

    // The message text; its "<if n>" reads game variable n (set: non-zero).
    void SetTextObject(smart_ptr<CHtmlText> text);
    void SetMusicPlayer(smart_ptr<CSoundPlayer> player) { musicPlayer = player; }
    void SetSoundEffectPlayer(smart_ptr<CSoundListPlayer> player) { soundEffects = player; }
    // The factory voices are made with (not owned).
    void SetSoundFactory(smart_ptr<CSoundFactoryBase> factory) { soundFactory = factory; }
    void SetMouse(smart_ptr<CMouse> m) { mouse = m; }
    void SetKey(smart_ptr<CKeyBase> k) { key = k; }
    void SetPlaneList(PlaneList which, smart_ptr<CPlaneLoaderEx> list);
    void SetFadeFactory(smart_ptr<CFadeFactory> factory) { fadeFactory = factory; }
    void SetNamePlateList(smart_ptr<CTextLoader> list) { namePlates = list; }
    void SetGameVars(smart_ptr<CGameVars> vars) { gameVars = vars; }
    // The HTML page view of "#TUTORIAL_TEXT_DEFINE".
    void SetTutorialTexts(smart_ptr<CHtmlPageView> view) { tutorialTexts = view; }
    void SetPartGroup(smart_ptr<CPartGroup> group) { partGroup = group; }

    // ---- Shared objects: accessors -----------------------------------------

    smart_ptr<CMouse> GetMouse() const { return mouse; }
    smart_ptr<CKeyBase> GetKey() const { return key; }
    smart_ptr<CBackLog> GetBackLog() const { return backLog; }
    smart_ptr<CScriptSub> GetPopup() const { return popup; }
    smart_ptr<CGameSubTask> GetMesNext() const { return mesNext; }
    smart_ptr<CTextLoader> GetNamePlateList() const { return namePlates; }
    smart_ptr<CPlaneLoaderEx> GetSelectButtonList() const { return selectButtons; }
    smart_ptr<CSoundFactoryBase> GetSoundFactory() const { return soundFactory; }
    smart_ptr<CAdvModeControl> GetModeControl() const { return modeControl; }
    smart_ptr<CGameVars> GetGameVars() const { return gameVars; }
    smart_ptr<CPartGroup> GetPartGroup() const { return partGroup; }
    smart_ptr<CGUIFrame> GetMarkX() const { return marks[0]; }
    smart_ptr<CGUIFrame> GetMarkB() const { return marks[1]; }
    smart_ptr<CGUIFrame> GetMarkP() const { return marks[2]; }
    smart_ptr<CPlaneLoaderEx> GetPlaneList(PlaneList which) const;
    smart_ptr<CPlaneLoaderEx> GetButtonPictures() const { return buttonPictures; }
    smart_ptr<CPlaneLoaderEx> GetScreenTitlePictures() const { return screenTitlePictures; }
    smart_ptr<CPlaneLoaderEx> GetMesNextPictures() const { return mesNextPictures; }
    const CChoiceList& GetChoiceList() const { return choices; }

    // ---- IScenarioEngine (what the game shell reads) -----------------------

    smart_ptr<CPlaneLoaderEx> GetBackgroundList() override { return GetPlaneList(PlaneList::kBackground); }
    smart_ptr<CPlaneLoaderEx> GetCharacterList() override { return GetPlaneList(PlaneList::kCharacter); }
    smart_ptr<CPlaneLoaderEx> GetSystemBgList() override { return GetPlaneList(PlaneList::kSystemBg); }
    smart_ptr<CSoundListPlayer> GetSoundEffectPlayer() override { return soundEffects; }
    smart_ptr<CSoundPlayer> GetMusicPlayer() override { return musicPlayer; }
    smart_ptr<CButtonGroup> GetButtonList() override { return buttons; }
    smart_ptr<CPartList> GetScreenTitle() override { return screenTitle; }
    smart_ptr<CHtmlPageView> GetTutorialTexts() override { return tutorialTexts; }
    smart_ptr<CTextSource> GetDefaultTextState() override { return defaultTextState; }
    smart_ptr<CHtmlText> GetTextObject() override { return messageText; }
    bool GetLastMessagePart(CPlane& plane, int& x, int& y) override;
    std::string GetScenarioFileName() override { return scenarioPath; }

    // The layout's first scenario ("#start_scene").
    const std::string& GetStartScene() const { return startScene; }
    // Why the last LoadConfig did not read its file whole, and what the game
    // lacks to run on the layout last read whole (see configProblem and
    // configGap below); empty when nothing is wrong.
    const std::string& GetConfigProblem() const { return configProblem; }
    const std::string& GetConfigGap() const { return configGap; }
    // The loaded scenario's path and text (ending in a 0 byte).
    const std::string& GetScenarioPath() const { return scenarioPath; }
    const std::vector<char>& GetScenarioText() const { return *scenarioText; }
    // The same text for a text source to read (CTextSource::ShareText): the
    // handle keeps it alive after another scenario replaces it.
    std::shared_ptr<const char> ShareScenarioText() const { return {scenarioText, scenarioText->data()}; }
    // The line of the loaded text at `at` (from 1); 0 when `at` is not in it.
    std::size_t GetScenarioLine(const char* at) const;
    // The place of the case tag of choice i; empty when it has none.
    std::string GetChoiceAsker(std::size_t i) const {
        return i < choiceAskers.size() ? choiceAskers[i] : std::string();
    }
    const std::array<smart_ptr<CGUIFrame>, 3>& GetMarks() const { return marks; }

    // ---- The page history --------------------------------------------------

    // While the switch is on, AdvanceMessage appends each page's state.
    void SetHistorySwitch(bool on) { historySwitch = on; }
    // The state history: one captured state per page read, the newest last.
    const std::vector<smart_ptr<CScenarioState>>& GetStateHistory() const { return stateHistory; }
    // The choice history: the page each choice was made on.
    const std::vector<smart_ptr<CScenarioState>>& GetChoiceHistory() const { return choiceHistory; }
    // Appends the state on the screen to the state history.
    void PushHistory();
    // Appends the state on the screen when the state history is empty, so
    // there is always a newest page to come back to.
    void StartHistory();
    // Drops the newest page, when there is one.
    void DropNewestPage();
    // Keeps the first n pages (rewinding to page n).
    void CutHistory(std::size_t n);
    // Both histories become empty.
    void ClearHistory();
    // Both histories are replaced (a loaded game's).
    void SetHistory(std::vector<smart_ptr<CScenarioState>> states, std::vector<smart_ptr<CScenarioState>> choiceStates);
    // A choice was made: the page it was made on goes to the choice history
    // and the state history starts anew.
    void KeepChoicePage();
    // Takes the newest choice page off the choice history and makes it the
    // whole state history; null when no choice was made.
    smart_ptr<CScenarioState> TakeLastChoicePage();
    // The first page of a jumped-to scenario entered the history and no
    // reading mode has taken it up yet: true once, then false.
    bool TakeJumpPage() { return std::exchange(jumpPageAdded, false); }

    // ---- What the modes share ----------------------------------------------

    // The mode a passing mode returns to.
    void SetBaseMode(mode::ModeNo mode) { baseMode = mode; }
    mode::ModeNo GetBaseMode() const { return baseMode; }
    // The whole message is shown (the modes' move steps say so).
    void SetMessageShown(bool shown) { messageShown = shown; }
    bool IsMessageShown() const { return messageShown; }
    // The characters of the message shown so far; one reveal step; the whole
    // message at once.
    int GetRevealed() const { return reveal.current; }
    void StepReveal() { reveal.IncClamp(); }
    void RevealWholeMessage() { reveal.current = reveal.end; }
    // The message's "Select" ranges start again at the first.
    void ResetTextChoiceCursor() { inTextChoiceCursor = 0; }
    // Entry of the name-plate texts shown, -1 none.
    int GetNameString() const { return nameString; }
    // The story run has ended (StopAll).
    bool IsStopped() const { return stopped; }
    // The page shown is the resume point's, brought back by CONTINUE and not
    // read on: set by CONTINUE's load alone, dropped by every new page laid
    // out with text (a page turned in any mode, a jump, a new story) and by
    // the load of any other saved game. The story's end keeps it: the staff
    // roll after it reads it.
    void SetOnResumedPage(bool on) { resumedPage = on; }
    bool IsOnResumedPage() const { return resumedPage; }
    // The "autoplay" command runs the story.
    bool IsScriptAutoPlay() const { return scriptAutoPlay; }
    int GetSkipFrames() const { return skipFrames; }
    int GetAutoPlayFrames() const { return autoPlayFrames; }
    // The reveal step and the speed button's picture of speed i (0 .. 3).
    int GetMessageSpeedStep(int i) const { return messageSpeeds[static_cast<std::size_t>(i)]; }
    int GetSpeedButtonPicture(int i) const { return speedButtonParams[static_cast<std::size_t>(i)]; }
    // Colour of old messages in the backlog view (0xBBGGRR).
    std::uint32_t GetBacklogColor() const { return backlogColor; }

    // The engine's own files that define helpers working on the state; each
    // is defined in the one file named and nowhere else.
    struct PictureCommands;   // picture_commands.cpp
    struct SoundCommands;     // sound_commands.cpp
    struct VariableCommands;  // variable_commands.cpp
    struct MessageCommands;   // scenario_commands.cpp
    struct LayoutKeys;        // layout_config.cpp

private:
    // The tests' view of the state (tests/game/engine/engine_probe.h).
    friend struct ScenarioEngineProbe;

    // Makes the text (ending in a 0 byte) the loaded scenario's; the text
    // sources that read the old one keep it until they let it go.
    void AdoptScenarioText(std::vector<char> text);

    // ---- Story state -------------------------------------------------------

    // The choices of the current select block.
    CChoiceList choices;
    // For each choice, the place of its case tag (scenario_report::TagPlace).
    std::vector<std::string> choiceAskers;
    // One captured state per message while the history switch is on, and one
    // per choice shown.
    std::vector<smart_ptr<CScenarioState>> stateHistory;
    std::vector<smart_ptr<CScenarioState>> choiceHistory;
    // Set while a saved state is replayed: the message step runs no commands
    // and adds nothing to the backlog.
    bool restoring = false;
    // The mode a passing mode returns to.
    mode::ModeNo baseMode = mode::kReading;
    // Set by the "autoplay" command.
    bool scriptAutoPlay = false;
    // When set, AdvanceMessage appends a captured state to the state history.
    bool historySwitch = false;

    // The status PollVoice reports (the voice itself is kept at the end).
    VoiceStatus voiceStatus = VoiceStatus::kNone;

    // Colour of old messages in the backlog view ("#backlog_color", 0xBBGGRR).
    std::uint32_t backlogColor = 0x808080;

    // Message position and the characters of the message shown so far; the
    // reveal counter's step is the message speed.
    int messageX = 0;
    int messageY = 0;
    CCounter reveal;

    // The message-window parts, in the order of their "#mes_parts" lines.
    std::vector<WindowPart> windowParts;

    // Background: number (-1 none), change phase 0..256, effect, and the
    // background shown before the change (-1 none).
    int bgNumber = -1;
    CCounter bgFade;
    int bgEffect = 0;
    int previousBg = -1;
    // The change puts back a restored state: its effect runs as a transition
    // to the picture, also on background 0, where a script's effect 54
    // darkens the screen instead.
    bool bgRestored = false;

    int namePlateX = 0;
    int namePlateY = 0;
    int faceMarkX = 0;
    int faceMarkY = 0;
    bool faceMarkSet = false;

    // Standing characters per slot: number (-1 empty), phase (its down flag
    // marks a leaving character), effect, the character before the change;
    // and the slots, most recently entered first (-1 none).
    std::array<int, kSlots> charaNumber{};
    std::array<CCounter, kSlots> charaFade;
    std::array<int, kSlots> charaEffect{};
    std::array<int, kSlots> previousChara{};
    std::array<int, kSlots> slotOrder{};

    bool autoAllowed = true;
    bool autoOn = false;
    // Set by the modes' move steps once the whole message is shown.
    bool messageShown = false;

    int bgmNumber = -1;
    bool bgmLoop = true;

    std::array<smart_ptr<CFade>, kEffectSlots> effects;
    std::array<EffectSlot, kEffectSlots> effectSlots;
    std::array<int, kGameOptions> gameOptions{};

    // The message holds "Select" ranges; the one the cursor is on.
    bool inTextChoice = false;
    int inTextChoiceCursor = 0;

    // "#start_scene": the path of the story's first scenario.
    std::string startScene;
    // The layout line that named it ("cfg/layout_define.txt:37 (#start_scene
    // \"story_start\")"), for the message of a first scenario that is missing.
    std::string startSceneAsker;
    // Why the last LoadConfig did not read its file whole (the file, the
    // line and what the line lacks); empty when it did.
    std::string configProblem;
    // What the game lacks to run on the layout last read whole: the first
    // list the file never names or whose list file could not be read (the
    // list file and line and, for a list, the line that names it), else the
    // first scenario when no line names it; empty when it lacks nothing.
    // LoadConfig still answers LayoutRead::kWhole: the file itself was read.
    std::string configGap;

    int skipFrames = 15;
    int autoPlayFrames = 15;
    // Reveal steps of the four speeds: 5 characters a frame, 1, one every two
    // frames, everything at once.
    std::array<int, kSpeeds> messageSpeeds{5, 1, -2, kRevealAll};
    // The speed button's picture for each speed.
    std::array<int, kSpeeds> speedButtonParams{44, 48, 52, 40};

    // Set by StopAll: the story run ends.
    bool stopped = false;
    // See SetOnResumedPage.
    bool resumedPage = false;
    // A scenario was requested (a jump or a choice) and starts on the next
    // move.
    bool scenarioChanged = false;
    std::string pendingScenario;
    // Said for a scenario that cannot start instead of "the story stops";
    // StartScenario takes it.
    std::string notStartedOutcome;
    // The tag that asked for the pending scenario; StartScenario takes it
    // for its message when the scenario cannot start.
    std::string jumpAsker;
    // The pending scenario was asked for by a name whose path is longer than
    // a saved game keeps: the next move refuses it and stops the story.
    bool jumpTooLong = false;
    // The path of the scenario requested before the pending one, for the
    // one jump that carries flags into variables (LoadScenario).
    std::string previousScenarioPath;
    // Set when such a scenario's first page entered the state history, until
    // the reading mode takes it up (it may stand under another mode, the
    // choice mode's fade-out, for some frames) or another scenario starts:
    // the reading mode keeps that page in the resume slot as it keeps a page
    // read on.
    bool jumpPageAdded = false;

    // Entry of the name-plate texts shown, -1 none.
    int nameString = -1;

    // ---- Owned and shared objects ------------------------------------------

    smart_ptr<CTextSource> defaultTextState;
    smart_ptr<CSoundPlayer> musicPlayer;
    smart_ptr<CSoundListPlayer> soundEffects;
    smart_ptr<CSoundFactoryBase> soundFactory;
    smart_ptr<CMouse> mouse;
    smart_ptr<CKeyBase> key;
    // Indexed by PlaneList.
    std::array<smart_ptr<CPlaneLoaderEx>, kPlaneLists.size()> planeLists;
    smart_ptr<CBackLog> backLog;
    // The three message-window marks (X, B, P).
    std::array<smart_ptr<CGUIFrame>, 3> marks;
    smart_ptr<CFadeFactory> fadeFactory;
    smart_ptr<CScriptSub> popup;
    smart_ptr<CGameSubTask> mesNext;
    smart_ptr<CPlaneLoaderEx> mesNextPictures;
    smart_ptr<CButtonGroup> buttons;
    smart_ptr<CPlaneLoaderEx> buttonPictures;
    smart_ptr<CPartList> screenTitle;
    smart_ptr<CPlaneLoaderEx> screenTitlePictures;
    smart_ptr<CGameVars> gameVars;
    smart_ptr<CPlaneLoaderEx> selectButtons;
    smart_ptr<CHtmlPageView> tutorialTexts;
    smart_ptr<CTextLoader> namePlates;

    // The loaded scenario: its path and its text, ending in a 0 byte, which
    // the message text reads. A new text replaces it only once it has loaded
    // (AdoptScenarioText), and its lines, which the reports of its mistakes
    // name, are then its own.
    std::string scenarioPath;
    std::shared_ptr<const std::vector<char>> scenarioText = std::make_shared<const std::vector<char>>();
    LineIndex scenarioLines;
    // The loaded scenario's bytes are UTF-8, not Shift-JIS (said at its start).
    bool scenarioUtf8 = false;

    // The owners the three marks see the engine through.
    class MarkXOwner : public IMarkXOwner {
    public:
        explicit MarkXOwner(CScenarioEngine& engine) : engine_(engine) {}
        CPlaneLoaderEx* GetMarkPictures() override;
        void ClearMarkFlag() override;

    private:
        CScenarioEngine& engine_;
    };
    class MarkBOwner : public IMarkBOwner {
    public:
        explicit MarkBOwner(CScenarioEngine& engine) : engine_(engine) {}
        bool IsMarkStateOn() override;
        int GetBusy() override;
        int GetMarkValue() override;
        void ApplyMarkValue(int value) override;

    private:
        [[maybe_unused]] CScenarioEngine& engine_;
    };
    class AutoOwner : public IAutoFlagOwner {
    public:
        explicit AutoOwner(CScenarioEngine& engine) : engine_(engine) {}
        bool GetAutoFlag() override { return engine_.GetAutoFlag(); }
        void SetAutoOn(bool on) override { engine_.SetAutoOn(on); }

    private:
        CScenarioEngine& engine_;
    };

    // Gives the message text the page height the screen leaves below the
    // message position.
    void FitPageToScreen();
    // Builds the marks, lists, mode stack and factory a configuration needs
    // (layout_config.cpp).
    void BuildConfigObjects();
    // The base mode for an empty stack by the host scene (flag::kRunningScene)
    // and the mode to resume (flag::kBaseMode); none for a scene that reads
    // no story.
    std::optional<mode::ModeNo> PickBaseMode();
    // A pending scenario asked for by a path longer than a saved game keeps
    // does not start: said, and the story stops (false).
    bool JumpFitsASave(const std::string& path);
    void Stop(int mark);

    MarkXOwner markXOwner_{*this};
    MarkBOwner markBOwner_{*this};
    AutoOwner autoOwner_{*this};

    // Torn down first, in the reverse of this order, while every member
    // above still lives: the modes first, since their teardown still reads
    // the engine (mode 4 gives back the picture-area flag through gameVars);
    // then the part group, whose text pictures point at the message text;
    // the current voice; and the message text last of the four.
    smart_ptr<CHtmlText> messageText;
    // The voice that plays now.
    smart_ptr<ISound> currentVoice;
    smart_ptr<CPartGroup> partGroup;
    smart_ptr<CAdvModeControl> modeControl;
};

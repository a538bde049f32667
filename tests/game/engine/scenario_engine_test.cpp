// The scenario engine's own operations: its state at construction, the run of
// a story (start, advance, replay, stop), the music, the speeds, the layers,
// and the choice of the first main-screen mode.

#include "game/engine/scenario_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/file.h"
#include "frame/mouse.h"
#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/menus/adv_mode.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/button_list.h"
#include "game/shell/game_data.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "platform/text.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"
#include "tests/graphics/image_test_support.h"

namespace {

// Three messages.
const char kScenario[] = "one<HR>two<HR>three<HR>";

// A mode that notes its steps as "<n><step>".
class NotingMode : public CAdvMode {
public:
    NotingMode(int n, std::string* log) : n_(n), log_(log) {}
    void OnInit() override { Note("i"); }
    void OnMove(CPlane*) override { Note("m"); }

private:
    // Each step ends in a space, so a mode 9 that is initialised and then moved leaves "9i 9m ".
    // Tests compare that whole string, which checks the order as well as the steps.
    void Note(const char* what) { *log_ += std::to_string(n_) + what + " "; }
    int n_;
    std::string* log_;
};

// Hands out a NotingMode for whatever scene number is asked for, so a test can see which mode the
// engine chose without running a real screen. The log is borrowed and must stay alive while these
// modes are initialised or moved.
class NotingFactory : public ISceneFactory {
public:
    explicit NotingFactory(std::string* log) : log_(log) {}
    smart_ptr<IScene> CreateScene(int n) override { return MakeSmart<NotingMode>(n, log_); }

private:
    std::string* log_;
};

// Fixture with an engine wired to the tables, message text, mouse and mode control that the tests
// need. Declaration order matters: data comes before engine, so the engine is destroyed while the
// game variables it was given still exist.
class ScenarioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        engine.SetGameVars(data.GetGameVars());
        // The engine takes the object as a CHtmlText, while the fixture keeps the RecordingText
        // pointer to read committed and glyphBoxes. After another SetTextObject call this pointer
        // no longer names the engine's text, which is why the replay test reads through its own
        // probe.
        text = new RecordingText;
        engine.SetTextObject(smart_ptr<CHtmlText>(text, true));
        engine.SetMouse(MakeSmart<CMouse>());
        Probe(engine).modeControl = MakeSmart<CAdvModeControl>();
        engine.GetModeControl()->SetSceneFactory(MakeSmart<NotingFactory>(&log));
        // The array's closing 0 byte is left out, so the file holds 23 bytes, 7 + 7 + 9, although
        // sizeof kScenario is 24.
        folder.Write("story.html", Bytes(kScenario, kScenario + sizeof kScenario - 1));
    }
    // Reads through the same game variables that SetUp gave to the engine, so a flag written by
    // the engine shows here at once, and SetFlag reaches the engine the same way.
    int Flag(int i) { return data.GetGameVars()->GetFlag(i); }
    void SetFlag(int i, int v) { data.GetGameVars()->SetFlag(i, v); }
    std::string Story() { return folder.System("story.html"); }

    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    RecordingText* text = nullptr;
    CScenarioEngine engine;
    TempFolder folder;
    std::string log;
};

// Uses its own engine rather than the fixture's, because SetUp has already changed that one. The
// values below are therefore what the constructor alone leaves.
TEST_F(ScenarioEngineTest, ConstructionSetsTheDefaults) {
    CScenarioEngine fresh;
    EXPECT_EQ(Probe(fresh).reveal.start, 0);
    EXPECT_EQ(Probe(fresh).reveal.end, 0x3FFFFFFF);
    EXPECT_EQ(Probe(fresh).reveal.step, 1);
    // Indexed by message speed, 0 to 3, as is the picture table below. The step of speed 3 equals
    // reveal.end, so a single step from the start at 0 covers the whole range.
    EXPECT_EQ(SpeedSteps(fresh), (std::array<int, 4>{5, 1, -2, 0x3FFFFFFF}));
    EXPECT_EQ(SpeedButtonPictures(fresh), (std::array<int, 4>{44, 48, 52, 40}));
    EXPECT_EQ(fresh.GetSkipFrames(), 15);
    EXPECT_EQ(fresh.GetAutoPlayFrames(), 15);
    EXPECT_EQ(fresh.GetBgNumber(), -1);
    EXPECT_EQ(fresh.GetBgmNumber(), -1);
    EXPECT_TRUE(fresh.GetBgmLoop());
    EXPECT_FALSE(fresh.GetAutoFlag());
    EXPECT_TRUE(fresh.GetStartScene().empty());
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(fresh.GetCharacterId(s), -1);
        EXPECT_EQ(Probe(fresh).slotOrder[std::size_t(s)], -1);
        // A range of 256 in steps of 16 takes 16 steps from one end to the other.
        EXPECT_EQ(Probe(fresh).charaFade[std::size_t(s)].end, 256);
        EXPECT_EQ(Probe(fresh).charaFade[std::size_t(s)].step, 16);
    }
    for (const smart_ptr<CFade>& effect : Probe(fresh).effects) EXPECT_FALSE(effect);
    EXPECT_TRUE(fresh.GetBackLog());
    EXPECT_TRUE(fresh.GetPopup());
    EXPECT_TRUE(fresh.GetMesNext());
    EXPECT_TRUE(fresh.GetSelectButtonList());
    // Auto is allowed: turning it on takes.
    fresh.SetAutoOn(true);
    EXPECT_TRUE(fresh.GetAutoFlag());
}

// Draws what the last move left, then moves: the two run in that order on
// every compiler, and their results are joined.
TEST(ScenarioEngineFrame, MoveAndDrawDrawsFirstThenMoves) {
    // Replaces both halves of the frame with stubs, so the test sees only what MoveAndDraw itself
    // does: the order of its calls and how it joins their results. The stubs ignore the plane, so
    // a null one will do.
    class Noting : public CScenarioEngine {
    public:
        int DrawModes(CPlane*) override { return Note("draw", 1); }
        int MoveModes(CPlane*) override { return Note("move", 2); }
        std::string log;

    private:
        int Note(const char* step, int result) {
            // The separating space goes in front of every step but the first, so two calls give
            // "draw move" with nothing trailing.
            log += log.empty() ? step : std::string(" ") + step;
            return result;
        }
    };
    Noting engine;
    // The stubs return 1 and 2, which share no bit, so 3 means that both results were kept. A sum
    // and a bitwise or both give 3, and the test does not tell them apart.
    EXPECT_EQ(engine.MoveAndDraw(nullptr), 3);
    EXPECT_EQ(engine.log, "draw move");
}

// A phase is at an end at 0 or at 256, and anything between counts as running. The cases try the
// values next to the ends, 1 and 255. In {256, 0, 255}, for example, the background is finished
// but character slot 2 is not, so the answer is false.
TEST_F(ScenarioEngineTest, FadesAreDoneOnlyWhenEveryPhaseIsAtAnEnd) {
    struct Case {
        int bg, chara0, chara2;
        bool done;
    };
    const Case cases[] = {
        {0, 0, 0, true},    {256, 256, 0, true}, {1, 0, 0, false},
        {255, 0, 0, false}, {0, 128, 0, false},  {256, 0, 255, false},
    };
    for (const Case& c : cases) {
        // All three phases are written on each pass, so no case depends on the one before it. Slot
        // 1 is left as construction set it.
        Probe(engine).bgFade.current = c.bg;
        Probe(engine).charaFade[0].current = c.chara0;
        Probe(engine).charaFade[2].current = c.chara2;
        EXPECT_EQ(engine.IsFadeDone(), c.done) << c.bg << " " << c.chara0 << " " << c.chara2;
    }
}

// SetAutoFlag gives or takes the permission and SetAutoOn does the switching. Taking the
// permission away also turns a running auto mode off, and later requests to turn it on have no
// effect until it is given back.
TEST_F(ScenarioEngineTest, AutoTurnsOnOnlyWhileAllowed) {
    engine.SetAutoOn(true);
    EXPECT_TRUE(engine.GetAutoFlag());
    engine.SetAutoFlag(false);
    EXPECT_FALSE(engine.GetAutoFlag());
    engine.SetAutoOn(true);
    EXPECT_FALSE(engine.GetAutoFlag());
    engine.SetAutoFlag(true);
    engine.SetAutoOn(true);
    engine.SetAutoOn(false);
    EXPECT_FALSE(engine.GetAutoFlag());
}

TEST_F(ScenarioEngineTest, StartScenarioLoadsTheTextMarksItSeenAndLaysOutTheFirstMessage) {
    // The background number, the stop mark and the pending name are set to values a fresh start
    // must not keep, so the checks below prove that StartScenario resets them.
    Probe(engine).bgNumber = 4;
    Probe(engine).stopped = true;
    engine.SetScenarioName("scenario/x.html", true);
    EXPECT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    EXPECT_EQ(engine.GetBgNumber(), -1);
    EXPECT_FALSE(engine.IsStopped());
    EXPECT_FALSE(engine.IsScenarioChanged());
    EXPECT_EQ(engine.GetScenarioName(), "");
    EXPECT_EQ(engine.GetScenarioFileName(), Story());
    // The engine's copy of the text ends in a 0 byte.
    ASSERT_EQ(engine.GetScenarioText().size(), sizeof kScenario);
    EXPECT_EQ(engine.GetScenarioText().back(), '\0');
    // The message text points straight into the engine's buffer instead of a copy. That buffer
    // must stay in place for as long as the text may read from it.
    EXPECT_EQ(text->committed.start, engine.GetScenarioText().data());
    EXPECT_EQ(text->glyphBoxes.size(), 3u);  // "one"
}

TEST_F(ScenarioEngineTest, TheStartSceneIsMarkedSeenByItsPath) {
    // "scenario/D02.html" is story scenario 0 of the seen table.
    folder.MakeFolder("scenario");
    folder.Write("scenario/D02.html", Bytes{'a', '<', 'H', 'R', '>'});
    // The current folder is shared state of CFile, so it is saved here and put back before the
    // test ends. Checks made in between should be EXPECT: a failed ASSERT would return early and
    // leave later tests in the wrong folder.
    const std::string oldBase = CFile::GetCurrentDir();
    CFile::SetCurrentDir(folder.SystemFolder());
    // The path is placed in startScene and not passed as the argument, so the seen flag checked
    // below can only come from the start scene.
    Probe(engine).startScene = "scenario/D02.html";
    EXPECT_EQ(engine.StartScenario(""), MessageStep::kShown);
    CFile::SetCurrentDir(oldBase);
    EXPECT_EQ(Flag(1700), 1);
}

// A new file must be read successfully before the old text is given up. The message text still
// points into the old buffer, so replacing the buffer first would leave it pointing at freed
// memory.
TEST_F(ScenarioEngineTest, AFailedLoadKeepsTheOldTextAndStopsTheStoryBackToTheTitle) {
    ASSERT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    const char* oldText = engine.GetScenarioText().data();
    const CTextSource before = text->committed;
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.StartScenario(folder.System("missing.html")), MessageStep::kNotStarted);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.html"), std::string::npos) << err;
    // The text the message text points into is still the engine's, unchanged.
    EXPECT_EQ(engine.GetScenarioText().data(), oldText);
    // Building a string from the bare pointer relies on the 0 byte that the engine keeps at the
    // end of its text.
    EXPECT_EQ(std::string(engine.GetScenarioText().data()), kScenario);
    EXPECT_EQ(text->committed.start, before.start);
    EXPECT_EQ(engine.GetScenarioFileName(), Story());
    EXPECT_TRUE(engine.IsStopped());
    // A failed load leaves 1 in flag 122, while a story that runs to its end leaves 0. That
    // difference decides what follows the story.
    EXPECT_EQ(Flag(122), 1);
}

// A scenario that does not load is named as the content names it, in the
// host's encoding, with the reason, before the story stops (and the title
// comes back).
TEST_F(ScenarioEngineTest, AScenarioThatDoesNotLoadIsNamedWithItsReason) {
    folder.MakeFolder("scenario");
    // A folder whose name looks like a scenario file: the path exists but cannot be opened as a
    // file, which must give a different reason from a missing one.
    folder.MakeFolder("scenario/dir.html");
    const std::string forest = "scenario/森.html";  // Shift-JIS bytes in the game
    const struct {
        std::string name;
        // Built with the same conversion the message should go through, so the test checks that
        // the name is converted and not what the conversion yields.
        std::string said;
    } cases[] = {
        {forest, "scenario \"" + platform::SjisToUtf8(forest) +
                     "\" not loaded: not found, neither as a file nor in an archive; the story stops"},
        {"scenario/dir.html",
         "scenario \"scenario/dir.html\" not loaded: the file cannot be opened (a folder, not a file) and no "
         "archive holds it; the story stops"},
        {"",
         "scenario: no scenario to start (the layout names no first scenario with #start_scene); the story "
         "stops"},
    };
    const std::string oldBase = CFile::GetCurrentDir();
    CFile::SetCurrentDir(folder.SystemFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the engine stopped. Without this reset the IsStopped check would
        // pass even if the current case did not stop it.
        Probe(engine).stopped = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(engine.StartScenario(c.name), MessageStep::kNotStarted);
        // The whole captured output is compared, so a second line or a repeated report would fail
        // as well as a wrong one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvel: " + c.said + "\n");
        EXPECT_TRUE(engine.IsStopped());
    }
    CFile::SetCurrentDir(oldBase);
}

TEST_F(ScenarioEngineTest, AdvanceMessageWaitsForTransitionsThenMovesOnAndStopsAtTheEnd) {
    ASSERT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    // The start is 2 rather than 0 so that a return to the start can be told from a plain reset to
    // zero. With the background at 100, between its ends, the first call must leave both the
    // reveal and the text position alone.
    Probe(engine).reveal.start = 2;
    Probe(engine).reveal.current = 9;
    Probe(engine).bgFade.current = 100;
    EXPECT_EQ(engine.AdvanceMessage(true), MessageStep::kShown);
    EXPECT_EQ(engine.GetRevealed(), 9);  // nothing happened
    EXPECT_EQ(text->committed.GetPosition(), 0);

    Probe(engine).bgFade.current = 256;
    EXPECT_EQ(engine.AdvanceMessage(true), MessageStep::kShown);
    // The committed position is where the message on screen begins, not where it stops: 0 while
    // "one" shows, then 3 letters + 4 characters of "<HR>" = 7 once "two" shows.
    EXPECT_EQ(text->committed.GetPosition(), 7);  // after "one<HR>"
    EXPECT_EQ(engine.GetRevealed(), 2);           // back to its start
    EXPECT_FALSE(engine.IsStopped());

    EXPECT_EQ(engine.AdvanceMessage(false), MessageStep::kShown);  // "three"
    EXPECT_FALSE(engine.IsStopped());
    // A value that is neither 0 nor 1, so the 0 checked below must have been written by the engine
    // when the story ended.
    SetFlag(122, 5);
    EXPECT_EQ(engine.AdvanceMessage(false), MessageStep::kEnded);
    EXPECT_TRUE(engine.IsStopped());
    EXPECT_EQ(Flag(122), 0);  // an ended story goes on to the staff roll
}

// While the backlog is being browsed, an advance brings the reader back to the current message
// instead of going on to the next one. It sets the reveal straight to its end, since this text has
// been shown before, and ends the browsing.
TEST_F(ScenarioEngineTest, AMessageReadWhileBrowsingTheBacklogIsShownWhole) {
    ASSERT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    ASSERT_EQ(engine.GetBackLog()->Add(&text->committed, nullptr), 0);
    engine.GetBackLog()->SetBrowsing(true);
    const int position = text->committed.GetPosition();
    EXPECT_EQ(engine.AdvanceMessage(false), MessageStep::kShown);
    // Browsing: the committed state does not move on, the message shows whole.
    EXPECT_EQ(text->committed.GetPosition(), position);
    EXPECT_EQ(engine.GetRevealed(), Probe(engine).reveal.end);
    EXPECT_FALSE(engine.GetBackLog()->IsBrowsing());
}

// Notes, when a message is drawn, whether the engine was replaying and the
// override colour was on.
class ProbeText : public RecordingText {
public:
    // The flags are sampled at this moment because the engine restores them before ReplayMessage
    // returns, so a check after the call could not see them. With no engine set, nothing is noted.
    void PrepareSurface(int width, int height) override {
        RecordingText::PrepareSurface(width, height);
        if (engine) seen.push_back({Probe(*engine).restoring, colorOverride});
    }
    CScenarioEngine* engine = nullptr;
    std::vector<std::pair<bool, bool>> seen;
};

TEST_F(ScenarioEngineTest, ReplayShowsAnOldMessageInTheOverrideColourWithoutRunningItAgain) {
    auto* probe = new ProbeText;
    probe->engine = &engine;
    engine.SetTextObject(smart_ptr<CHtmlText>(probe, true));
    ASSERT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    ASSERT_EQ(engine.AdvanceMessage(false), MessageStep::kShown);
    const CTextSource now = probe->committed;
    // A copy of the current state, moved back to position 0, stands for an old message. It still
    // points into the same scenario text, so laying it out gives "one" while the story itself
    // stands at "two".
    CTextSource old = now;
    old.SetPosition(0);
    // Starting and advancing the story prepared surfaces too. Clearing the notes leaves only those
    // of the replay, which must draw exactly once.
    probe->seen.clear();

    EXPECT_EQ(engine.ReplayMessage(old), MessageStep::kShown);
    // Laid out from the given state, as a replay (no commands, no backlog
    // entry) in the override colour ...
    EXPECT_EQ(probe->glyphBoxes.size(), 3u);  // "one" again
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0], std::make_pair(true, true));
    // ... and everything is put back afterwards.
    EXPECT_EQ(probe->committed.cursor, now.cursor);
    EXPECT_FALSE(probe->colorOverride);
    EXPECT_FALSE(Probe(engine).restoring);
}

// The result is 0 when the entry was shown and 1 when there is no such entry. Showing an entry
// changes only what is laid out: the committed cursor stays on the message the story has reached.
TEST_F(ScenarioEngineTest, ShowBackLogEntryReplaysTheEntryOrReportsThatItCannotScroll) {
    ASSERT_EQ(engine.StartScenario(Story()), MessageStep::kShown);
    EXPECT_EQ(engine.ShowBackLogEntry(1), 1);  // nothing stored
    ASSERT_EQ(engine.GetBackLog()->Add(&text->committed, nullptr), 0);
    ASSERT_EQ(engine.AdvanceMessage(false), MessageStep::kShown);
    const CTextSource now = text->committed;
    EXPECT_EQ(engine.ShowBackLogEntry(0), 0);
    EXPECT_EQ(text->glyphBoxes.size(), 3u);  // the stored "one"
    EXPECT_EQ(text->committed.cursor, now.cursor);
}

// Flag 126 holds the host scene and flag 2 the mode to resume. Hosts 12, 13 and 18 lead to mode 9
// and host 23 to mode 8, whatever flag 2 says. Hosts 27 and 28 take the mode from flag 2, so {28,
// 2} starts mode 2. Hosts 5 and 2 start no mode, and the control is at its end.
TEST_F(ScenarioEngineTest, ModesStartFromTheHostSceneAndTheModeToResume) {
    struct Case {
        int host, resume;
        int mode;  // -1: none
    };
    const Case cases[] = {
        {12, 5, 9}, {13, 0, 9},   {18, 0, 9},   {23, 4, 8}, {27, 0, 0}, {27, 1, 1},
        {28, 2, 2}, {27, 12, 12}, {28, 13, 13}, {5, 0, -1}, {2, 0, -1},
    };
    for (const Case& c : cases) {
        Probe(engine).modeControl.Release();
        // The first mode is chosen when the control holds none, so each case needs a new control.
        // The new control also needs its factory set again.
        Probe(engine).modeControl = MakeSmart<CAdvModeControl>();
        engine.GetModeControl()->SetSceneFactory(MakeSmart<NotingFactory>(&log));
        SetFlag(126, c.host);
        SetFlag(2, c.resume);
        // A marker value: only hosts 27 and 28 clear flag 127, and for the others the 7 must
        // survive the move.
        SetFlag(127, 7);
        log.clear();
        EXPECT_EQ(engine.MoveModes(nullptr), 0);
        if (c.mode < 0) {
            EXPECT_TRUE(engine.GetModeControl()->IsEnd()) << c.host;
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(engine.GetModeControl()->GetSceneNo(), c.mode) << c.host << " " << c.resume;
            // Made, initialised and moved in the same call.
            EXPECT_EQ(log, std::to_string(c.mode) + "i " + std::to_string(c.mode) + "m ");
        }
        EXPECT_EQ(Flag(127), c.host == 27 || c.host == 28 ? 0 : 7) << c.host;
    }
}

TEST_F(ScenarioEngineTest, AResumeFlagThatNamesNoBaseModeFallsBackToReading) {
    SetFlag(126, 27);
    // Mode 9 does exist, as host 12 starts it, but it is not one that flag 2 may name. The engine
    // reports the flag and starts mode 0 instead of failing.
    SetFlag(2, 9);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.MoveModes(nullptr), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("flag 2"), std::string::npos);
    EXPECT_EQ(engine.GetModeControl()->GetSceneNo(), 0);
}

TEST_F(ScenarioEngineTest, PickingABaseModeGuardsTheMouse) {
    SetFlag(126, 27);
    CMouse& mouse = *engine.GetMouse();
    // Clears any guard left from before, so the ten frames counted below come from MoveModes
    // alone.
    mouse.SetGuardTime(0);
    engine.MoveModes(nullptr);
    // Ten frames of guard: each snapshot takes one off.
    for (int frame = 0; frame < 9; ++frame) {
        mouse.Flush();
        EXPECT_TRUE(mouse.IsGuard()) << frame;
    }
    mouse.Flush();
    EXPECT_FALSE(mouse.IsGuard());
}

// Both modes must go in the same call, not one per frame. The result is 1 here, where a move that
// leaves a mode running gives 0, and no new first mode is chosen afterwards.
TEST_F(ScenarioEngineTest, AStoppedEnginePopsEveryModeInOneMove) {
    engine.GetModeControl()->PushScene(4);
    engine.GetModeControl()->PushScene(5);
    Probe(engine).stopped = true;
    EXPECT_EQ(engine.MoveModes(nullptr), 1);
    EXPECT_TRUE(engine.GetModeControl()->IsEnd());
}

// SetScenarioName only records the request. The next MoveModes loads the file, lays out its first
// message, "one" with three glyphs, and clears the request.
TEST_F(ScenarioEngineTest, APendingScenarioStartsOnTheNextMove) {
    SetFlag(126, 27);
    engine.SetScenarioName(Story(), true);
    engine.MoveModes(nullptr);
    EXPECT_FALSE(engine.IsScenarioChanged());
    EXPECT_EQ(engine.GetScenarioFileName(), Story());
    EXPECT_EQ(text->glyphBoxes.size(), 3u);
}

// A jump written in the first message of a scenario that was itself reached by
// a jump (a choice, "goscene" or "selectflag") is carried out on the next move
// like any other: the message that asked for it is not the end of the story.
TEST_F(ScenarioEngineTest, AJumpFromTheFirstMessageOfAJumpedToScenarioIsTaken) {
    SetFlag(126, 27);
    folder.MakeFolder("scenario");
    const std::string target = "second<HR>";
    folder.Write("scenario/second.html", Bytes(target.begin(), target.end()));
    const std::string oldBase = CFile::GetCurrentDir();
    CFile::SetCurrentDir(folder.SystemFolder());
    // Three ways to ask for the same jump. Flag 5 is never set here, so it reads 0: the first form
    // compares it with 0, matches and takes its third value, while the last compares it with 1,
    // fails and takes its fourth. Either way the bare name "second" becomes
    // "scenario/second.html".
    for (const char* jump : {"<selectflag 5,0,second,0>", "<goscene second>", "<selectflag 5,1,0,second>"}) {
        SCOPED_TRACE(jump);
        const std::string first = std::string(jump) + "never shown<HR>rest<HR>";
        folder.Write("scenario/first.html", Bytes(first.begin(), first.end()));
        // The history is switched on and emptied on each pass, so the sizes checked below count
        // only the pages of this jump.
        engine.SetHistorySwitch(true);
        engine.ClearHistory();
        engine.SetScenarioName("scenario/first.html", true);
        engine.MoveModes(nullptr);
        EXPECT_TRUE(engine.GetStateHistory().empty()) << "a page that jumps on is never shown";
        EXPECT_EQ(engine.GetScenarioFileName(), "scenario/first.html");
        // The engine has to clear the old request before it lays out the first message. Clearing
        // it afterwards would wipe out the new request that this message has just made.
        EXPECT_TRUE(engine.IsScenarioChanged()) << "the jump of the first message was dropped";
        EXPECT_EQ(engine.GetScenarioName(), "scenario/second.html");
        // One move carries out one jump: the first loaded first.html and this one loads
        // second.html. Only the second page is shown, so the history ends with a single entry.
        engine.MoveModes(nullptr);
        EXPECT_EQ(engine.GetScenarioFileName(), "scenario/second.html");
        EXPECT_FALSE(engine.IsScenarioChanged());
        EXPECT_EQ(text->glyphBoxes.size(), 6u);  // "second"
        EXPECT_EQ(engine.GetStateHistory().size(), 1u);
        EXPECT_FALSE(engine.IsStopped());
    }
    CFile::SetCurrentDir(oldBase);
}

TEST_F(ScenarioEngineTest, SpeedsSetTheRevealStepTheSpeedButtonAndFlagOne) {
    BoundScreen bound;
    auto pictures = MakeSmart<CPlaneLoaderEx>();
    // The list needs 56 pictures, numbers 0 to 55, because the speed button is switched to picture
    // numbers as high as 52.
    ASSERT_EQ(pictures->Set(WritePictureList(folder, std::vector<int>(56, 2))), 0);
    auto buttons = MakeSmart<CButtonGroup>();
    buttons->AddAll(pictures);
    Probe(engine).buttons = buttons;
    const int steps[] = {5, 1, -2, 0x3FFFFFFF};
    const int params[] = {44, 48, 52, 40};
    // Each speed must change three things together. For speed 2 these are the step -2, the button
    // picture 52 and the value 2 in flag 1.
    for (int i = 0; i < 4; ++i) {
        engine.SetMessageSpeed(i);
        EXPECT_EQ(Probe(engine).reveal.step, steps[i]);
        EXPECT_EQ(buttons->GetParamAt(0), params[i]);
        EXPECT_EQ(Flag(1), i);
    }
    // Four speeds exist, 0 to 3. A number beyond them is ignored, so the step set by the last pass
    // of the loop stays.
    engine.SetMessageSpeed(4);  // no such speed
    EXPECT_EQ(Probe(engine).reveal.step, 0x3FFFFFFF);
}

TEST_F(ScenarioEngineTest, TheBackgroundIndexGoesThroughTheListsIndexMap) {
    class Shift : public IndexMap {
    public:
        void Map(int& index) override { index += 100; }
    };
    auto backgrounds = MakeSmart<CPlaneLoaderEx>();
    engine.SetPlaneList(PlaneList::kBackground, backgrounds);
    EXPECT_EQ(engine.GetBgIndex(), -1);
    Probe(engine).bgNumber = 3;
    EXPECT_EQ(engine.GetBgIndex(), 3);
    backgrounds->SetIndexMap(MakeSmart<Shift>());
    EXPECT_EQ(engine.GetBgIndex(), 103);
    // -1 means no background and must skip the map. If it were mapped like any other index, the
    // result would be 99, which looks like a real picture.
    Probe(engine).bgNumber = -1;
    EXPECT_EQ(engine.GetBgIndex(), -1);
}

// Music through a player whose sounds note what they do.
class EngineMusicTest : public ScenarioEngineTest {
protected:
    class NotingSound : public CNullSound {
    public:
        NotingSound(int n, std::string* log) : n_(n), log_(log) {}
        // The comma expression notes the call, updates playing_ and then yields 0 as the result.
        // Stop does the same, and IsPlay reports the state they leave, so the player sees a sound
        // that behaves consistently.
        int Play() override { return *log_ += std::to_string(n_) + "p ", playing_ = true, 0; }
        int Stop() override { return *log_ += std::to_string(n_) + "s ", playing_ = false, 0; }
        bool IsPlay() override { return playing_; }

    private:
        int n_;
        std::string* log_;
        bool playing_ = false;
    };
    class Factory : public CSoundFactory {
    public:
        explicit Factory(std::string* log) : log_(log) {}
        // Sounds are numbered in the order they are made. SetUp loads entries 0 to 3 in turn, so
        // the number in the log is also the index in the music list.
        smart_ptr<ISound> CreateWave() override { return MakeSmart<NotingSound>(made_++, log_); }

    private:
        std::string* log_;
        int made_ = 0;
    };

    void SetUp() override {
        ScenarioEngineTest::SetUp();
        std::string list;
        for (int i = 0; i < 4; ++i) list += "bgm" + std::to_string(i) + ".wav\r\n";
        folder.Write("bgm.txt", Bytes(list.begin(), list.end()));
        music = MakeSmart<CSoundPlayer>();
        music->SetFactory(MakeSmart<Factory>(&sounds));
        ASSERT_EQ(music->Set(folder.System("bgm.txt")), 0);
        for (int i = 0; i < 4; ++i) music->Load(i);
        engine.SetMusicPlayer(music);
        // Drops whatever was noted during loading, so each test starts with an empty log.
        sounds.clear();
    }
    // Returns the notes and empties the log, so each check sees only what happened since the one
    // before.
    std::string Take() { return std::exchange(sounds, std::string()); }

    smart_ptr<CSoundPlayer> music;
    std::string sounds;
};

TEST_F(EngineMusicTest, PlayBgmPlaysRecordsAndStops) {
    engine.PlayBgm(2, true);
    EXPECT_EQ(Take(), "2p ");
    EXPECT_EQ(engine.GetBgmNumber(), 2);
    EXPECT_TRUE(engine.GetBgmLoop());
    engine.PlayBgm(2, true);  // already playing: not restarted
    EXPECT_EQ(Take(), "");

    // The list ends at 3, so there is nothing to play for 9. The engine records the number and the
    // loop setting, but the player goes on with 2, and the two disagree until the next call.
    engine.PlayBgm(9, false);  // past the list: only recorded
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(engine.GetBgmNumber(), 9);
    EXPECT_FALSE(engine.GetBgmLoop());
    EXPECT_EQ(music->GetCurrent(), 2);

    // The player stops the sound it is really playing, 2, and not the recorded 9, before it starts
    // 1.
    engine.PlayBgm(1, false);
    EXPECT_EQ(Take(), "2s 1p ");
    EXPECT_FALSE(music->IsLoop());

    engine.PlayBgm(-1, true);
    EXPECT_EQ(Take(), "1s ");
    EXPECT_EQ(engine.GetBgmNumber(), -1);
    EXPECT_EQ(music->GetCurrent(), -1);
}

// The noting sounds log only starts and stops, so this covers the start and the recorded number,
// not the course of the fade.
TEST_F(EngineMusicTest, PlayBgmFadeInStartsTheMusicAsPlayBgmDoes) {
    engine.PlayBgmFadeIn(3, true, 100);
    EXPECT_EQ(Take(), "3p ");
    EXPECT_EQ(engine.GetBgmNumber(), 3);
    EXPECT_EQ(music->GetCurrent(), 3);
}

TEST_F(EngineMusicTest, StopAllEndsTheRunAndStopsWhatSounds) {
    engine.PlayBgm(1, true);
    engine.GetPopup()->AddText(0, 0, 0, 0, 0, 255, 8);
    // Discards the "1p " of the start, so the log checked after StopAll holds only the stop.
    Take();
    engine.StopAll();
    EXPECT_TRUE(engine.IsStopped());
    EXPECT_EQ(Flag(122), 0);
    EXPECT_EQ(Take(), "1s ");
    EXPECT_TRUE(engine.GetPopup()->GetItems().empty());

    // Cleared so that the second call has to set the mark itself. The two stops differ in flag
    // 122: StopAll leaves 0 and StopAllKeepMark leaves 1.
    Probe(engine).stopped = false;
    engine.StopAllKeepMark();
    EXPECT_TRUE(engine.IsStopped());
    EXPECT_EQ(Flag(122), 1);
}

// A picture list that counts the pictures it frees.
class CountingList : public CPlaneLoaderEx {
public:
    // Counts the call and then lets the base class do the real release, so the list behaves as it
    // normally would.
    int OnRelease(int n) override {
        ++released;
        return CPlaneLoaderEx::OnRelease(n);
    }
    int released = 0;
};

TEST_F(ScenarioEngineTest, ResetLayersFreesThePicturesOfEveryListAndOfThePartGroup) {
    BoundScreen bound;
    const std::string list = WritePictureList(folder, {4, 4});
    std::array<CountingList*, 5> lists{};
    for (int i = 0; i < 5; ++i) {
        lists[std::size_t(i)] = new CountingList;
        engine.SetPlaneList(kPlaneLists[std::size_t(i)], smart_ptr<CPlaneLoaderEx>(lists[std::size_t(i)], true));
        ASSERT_EQ(lists[std::size_t(i)]->Set(list), 0);
        // Each list names two pictures but only number 1 is fetched, so a count of 1 after the
        // reset shows that just the loaded picture is freed, and only once.
        ASSERT_TRUE(lists[std::size_t(i)]->GetPlane(1));
    }
    auto group = MakeSmart<CPartGroup>();
    auto* buttonsList = new CountingList;
    group->messageList = smart_ptr<CPlaneLoaderEx>(buttonsList, true);
    ASSERT_EQ(buttonsList->Set(list), 0);
    buttonsList->GetPlane(0);
    engine.SetPartGroup(group);

    engine.ResetLayers();
    for (CountingList* l : lists) EXPECT_EQ(l->released, 1);
    EXPECT_EQ(buttonsList->released, 1);
    // The engine outlives this test body, so it is handed an empty group and no longer holds the
    // local one.
    engine.SetPartGroup(smart_ptr<CPartGroup>());
}

}  // namespace

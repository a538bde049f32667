// Capture and restore through the engine: what a capture takes from the
// engine, a restore that gives the same story back (also through the stored
// form), the transition a restore starts from the picture shown, the
// capture-first restore that keeps the screen, and records refused before
// anything changes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/scenario_state.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/engine_views.h"
#include "tests/game/engine/state_engine_fixture.h"

namespace {

using ScenarioStateEngine = StateEngineFixture;

struct PopupSeen {
    int index, x, y, kind;
    bool operator==(const PopupSeen&) const = default;
};

std::vector<PopupSeen> OpenPopups(CScenarioEngine& e) {
    std::vector<PopupSeen> out;
    for (const auto& item : e.GetPopup()->GetItems())
        if (!item->closing) out.push_back({item->index, item->x, item->y, item->kind});
    return out;
}

TEST_F(ScenarioStateEngine, CaptureTakesTheEnginesState) {
    StartStory(1);
    Dress(*engine);
    Vars().SetVar(100, 300);  // does not fit a byte: held, not wrapped
    Vars().SetVar(101, -4);
    const smart_ptr<CScenarioState> s = engine->CaptureState();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name(), kStory);
    EXPECT_EQ(s->textPosition, TextPosition(*engine));
    EXPECT_EQ(s->textPosition, static_cast<int>(std::strstr(kStoryText, "two") - kStoryText));
    EXPECT_EQ(s->bgNumber, 3);
    EXPECT_EQ(s->charaId[0], 2);
    EXPECT_EQ(s->charaId[1], -1) << "a leaving character is not kept";
    EXPECT_EQ(s->charaId[2], -1);
    EXPECT_EQ(s->slotOrder[0], 1);
    EXPECT_EQ(s->slotOrder[1], 0);
    EXPECT_EQ(s->slotOrder[2], -1);
    EXPECT_EQ(s->nameString, 2);
    EXPECT_EQ(s->bgmNumber, 4);
    EXPECT_EQ(s->bgmLoop, 0);
    EXPECT_EQ(s->flags[0], 7);
    EXPECT_EQ(s->flags[46], 1);
    EXPECT_EQ(s->flags[249], 200);
    EXPECT_EQ(s->flags[100], 255);
    EXPECT_EQ(s->flags[101], 0);
    ASSERT_EQ(s->popupCount, 2) << "the closing popup is left out";
    EXPECT_EQ(s->popups[0].index, 1);
    EXPECT_EQ(s->popups[0].kind, CPopupItem::kText);
    EXPECT_EQ(s->popups[1].index, 3);
    EXPECT_EQ(s->popups[1].x, 30);
    EXPECT_EQ(s->popups[1].y, 40);
    EXPECT_EQ(s->popups[1].kind, CPopupItem::kPicture);
}

TEST_F(ScenarioStateEngine, RestoreGivesTheSameStoryBackThroughTheStoredForm) {
    StartStory(1);
    Dress(*engine);
    const smart_ptr<CScenarioState> captured = engine->CaptureState();
    // Stored and read back, as a save slot does.
    CSerialize stream;
    stream.Serialize(*captured);
    stream.SetStoring(false);
    smart_ptr<CScenarioState> loaded;
    loaded.AddNew();
    stream.Serialize(*loaded);
    ASSERT_FALSE(loaded->IsUnloaded());

    smart_ptr<CScenarioEngine> other = MakeEngine();
    ASSERT_EQ(other->StartScenario(kOther), MessageStep::kShown);
    other->GetPopup()->AddText(2, 0, 0, 0, 0, 255, 8);
    Vars().SetVar(0, 99);
    ASSERT_EQ(other->RestoreState(loaded, false, false), RestoreResult::kRestored);

    EXPECT_EQ(other->GetScenarioFileName(), kStory);
    EXPECT_EQ(TextPosition(*other), TextPosition(*engine));
    EXPECT_EQ(other->GetBgNumber(), 3);
    EXPECT_EQ(Probe(*other).previousBg, -1);
    EXPECT_EQ(Standing(*other), (std::array<int, 3>{2, -1, -1}));
    EXPECT_EQ(Probe(*other).previousChara, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(Probe(*other).charaFade[0].current, 255);
    EXPECT_FALSE(Probe(*other).charaFade[0].down);
    EXPECT_EQ(Probe(*other).charaEffect, (std::array<int, 3>{54, 54, 54}));
    EXPECT_EQ(Probe(*other).slotOrder, Probe(*engine).slotOrder);
    EXPECT_EQ(other->GetNameString(), 2);
    EXPECT_EQ(other->GetBgmNumber(), 4);
    EXPECT_FALSE(other->GetBgmLoop());
    EXPECT_EQ(other->GetMusicPlayer()->GetCurrent(), 4);
    EXPECT_FALSE(other->GetMusicPlayer()->IsLoop());
    EXPECT_EQ(OpenPopups(*other), OpenPopups(*engine));
    for (const auto& item : other->GetPopup()->GetItems()) {
        EXPECT_EQ(item->effect, 54);
        EXPECT_EQ(item->level.current, 0);
        EXPECT_EQ(item->level.end, 255);
        EXPECT_EQ(item->level.step, 8);
    }
    EXPECT_EQ(Vars().GetVar(0), 7);
    EXPECT_FALSE(Probe(*other).restoring);
    // The message shown is the saved one: the next advance reads the third.
    const smart_ptr<CScenarioState> again = other->CaptureState();
    EXPECT_EQ(again->Checksum(), captured->Checksum()) << "captured again, the same record";
    other->AdvanceMessage(false);
    EXPECT_EQ(TextPosition(*other), static_cast<int>(std::strstr(kStoryText, "three") - kStoryText));
}

// A save keeps the byte at which its page begins, not the text: after an
// edit below that place the same page comes back; after an edit above it
// the page begins at the same byte count of the new file, here in the middle
// of a message. The saved picture and variables come back either way.
TEST_F(ScenarioStateEngine, ASaveComesBackAtItsByteCountInAnEditedScenario) {
    StartStory(1);
    Dress(*engine);
    const smart_ptr<CScenarioState> saved = engine->CaptureState();
    const int two = static_cast<int>(std::strstr(kStoryText, "two") - kStoryText);
    ASSERT_EQ(saved->textPosition, two);
    const struct {
        const char* what;
        const char* text;
        const char* shown;  // the page laid out after the restore
        const char* next;   // the page the next advance reads
    } cases[] = {
        {"an edit below", "<html><body>one<HR>two<HR>three, longer<HR>four<HR></body></html>", "two", "three"},
        {"an edit above", "<html><body>12345678one<HR>two<HR>three<HR></body></html>", "8one", "two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Put(kStory, c.text);
        Vars().SetVar(0, 99);
        ASSERT_EQ(engine->RestoreState(MakeSmart<CScenarioState>(*saved), false, false), RestoreResult::kRestored);
        EXPECT_EQ(TextPosition(*engine), two);
        EXPECT_EQ(engine->GetTextObject()->glyphBoxes.size(), std::strlen(c.shown));
        EXPECT_EQ(std::string(engine->GetTextObject()->committed.cursor).rfind(c.shown, 0), 0u);
        EXPECT_EQ(engine->GetBgNumber(), 3);
        EXPECT_EQ(Vars().GetVar(0), 7);
        engine->AdvanceMessage(false);
        EXPECT_EQ(std::string(engine->GetTextObject()->committed.cursor).rfind(c.next, 0), 0u);
    }
}

TEST_F(ScenarioStateEngine, RestoreWithTransitionChangesFromThePictureShown) {
    StartStory(0);
    smart_ptr<CScenarioState> record = engine->CaptureState();
    record->bgNumber = 5;
    record->charaId[0] = -1;  // slot 0 empties: its character leaves
    record->charaId[1] = 6;   // slot 1 changes from 1 to 6
    record->charaId[2] = 7;   // slot 2 fills
    Probe(*engine).bgNumber = 3;
    Probe(*engine).charaNumber = {4, 1, -1};
    ASSERT_EQ(engine->RestoreState(record, false, true), RestoreResult::kRestored);
    EXPECT_EQ(Probe(*engine).previousBg, 3);
    EXPECT_EQ(engine->GetBgNumber(), 5);
    EXPECT_EQ(Probe(*engine).bgEffect, 54);
    EXPECT_EQ(Probe(*engine).bgFade.current, 0);
    EXPECT_EQ(Standing(*engine), (std::array<int, 3>{4, 6, 7}));
    EXPECT_EQ(Probe(*engine).previousChara, (std::array<int, 3>{-1, 1, -1}));
    EXPECT_TRUE(Probe(*engine).charaFade[0].down);
    EXPECT_EQ(Probe(*engine).charaFade[0].current, 255);
    for (int s : {1, 2}) {
        EXPECT_FALSE(Probe(*engine).charaFade[s].down) << s;
        EXPECT_EQ(Probe(*engine).charaFade[s].current, 0) << s;
    }
    EXPECT_EQ(Probe(*engine).charaEffect, (std::array<int, 3>{54, 54, 54}));
}

TEST_F(ScenarioStateEngine, CaptureFirstKeepsTheScreenAndTheMusic) {
    StartStory(0);
    smart_ptr<CScenarioState> record = engine->CaptureState();
    record->flags[5] = 77;
    record->nameString = 1;
    record->bgNumber = 0;
    record->bgmNumber = -1;
    record->popupCount = 0;
    engine->AdvanceMessage(false);
    Dress(*engine);
    const std::vector<PopupSeen> popups = OpenPopups(*engine);
    ASSERT_EQ(engine->RestoreState(record, true, false), RestoreResult::kRestored);
    EXPECT_EQ(Vars().GetVar(5), 77);
    EXPECT_EQ(TextPosition(*engine), record->textPosition);
    EXPECT_EQ(engine->GetNameString(), 1);
    EXPECT_EQ(engine->GetBgNumber(), 3);
    EXPECT_EQ(Standing(*engine), (std::array<int, 3>{2, -1, -1}));
    EXPECT_EQ(engine->GetBgmNumber(), 4);
    EXPECT_EQ(engine->GetMusicPlayer()->GetCurrent(), 4);
    EXPECT_EQ(OpenPopups(*engine), popups);
}

// The background's effect is in no record; a restore that keeps the screen
// keeps it too (background 0 under effect 54 is the darkened screen).
TEST_F(ScenarioStateEngine, CaptureFirstKeepsTheBackgroundsEffect) {
    StartStory(1);
    smart_ptr<CScenarioState> record = engine->CaptureState();
    record->bgNumber = 3;
    engine->AdvanceMessage(false);
    Probe(*engine).bgNumber = 0;
    Probe(*engine).bgEffect = 54;
    Probe(*engine).bgFade.current = 256;
    ASSERT_EQ(engine->RestoreState(record, true, false), RestoreResult::kRestored);
    EXPECT_EQ(TextPosition(*engine), record->textPosition);
    EXPECT_EQ(engine->GetBgNumber(), 0);
    EXPECT_EQ(Probe(*engine).bgEffect, 54);
    EXPECT_EQ(Probe(*engine).bgFade.current, 256);
    EXPECT_EQ(Probe(*engine).previousBg, -1);
}

TEST_F(ScenarioStateEngine, NoMusicInTheRecordStopsTheMusic) {
    StartStory(0);
    smart_ptr<CScenarioState> record = engine->CaptureState();
    record->bgmNumber = -1;
    engine->PlayBgm(2, true);
    ASSERT_EQ(engine->GetMusicPlayer()->GetCurrent(), 2);
    ASSERT_EQ(engine->RestoreState(record, false, false), RestoreResult::kRestored);
    EXPECT_EQ(engine->GetBgmNumber(), -1);
    EXPECT_EQ(engine->GetMusicPlayer()->GetCurrent(), -1);
}

TEST_F(ScenarioStateEngine, RecordsThatCannotBeRestoredChangeNothing) {
    StartStory(1);
    Dress(*engine);
    const CScenarioState good = *engine->CaptureState();
    const int storySize = static_cast<int>(std::strlen(kStoryText));
    const struct {
        const char* what;
        void (*damage)(CScenarioState&, int size);
    } cases[] = {
        {"unloaded", [](CScenarioState& s, int) { s.MarkUnloaded(); }},
        {"missing scenario", [](CScenarioState& s, int) { s.SetName("scenario/none.html"); }},
        {"text position past the end", [](CScenarioState& s, int size) { s.textPosition = size + 1; }},
        {"negative text position", [](CScenarioState& s, int) { s.textPosition = -1; }},
        {"background past the list", [](CScenarioState& s, int) { s.bgNumber = 6; }},
        {"background -2", [](CScenarioState& s, int) { s.bgNumber = -2; }},
        {"character past the list", [](CScenarioState& s, int) { s.charaId[2] = 8; }},
        {"slot order 3", [](CScenarioState& s, int) { s.slotOrder[0] = 3; }},
        {"slot order -2", [](CScenarioState& s, int) { s.slotOrder[1] = -2; }},
        {"name string -2", [](CScenarioState& s, int) { s.nameString = -2; }},
        {"music -2", [](CScenarioState& s, int) { s.bgmNumber = -2; }},
        {"text popup past its list", [](CScenarioState& s, int) { s.popups[0].index = 4; }},
        {"picture popup past its list", [](CScenarioState& s, int) { s.popups[1].index = 4; }},
    };
    for (const auto& c : cases) {
        auto record = MakeSmart<CScenarioState>(good);
        record->flags[0] = 42;
        c.damage(*record, storySize);
        const int position = TextPosition(*engine);
        EXPECT_EQ(engine->RestoreState(record, false, true), RestoreResult::kRefused) << c.what;
        EXPECT_EQ(Vars().GetVar(0), 7) << c.what;
        EXPECT_EQ(engine->GetScenarioFileName(), kStory) << c.what;
        EXPECT_EQ(TextPosition(*engine), position) << c.what;
        EXPECT_EQ(engine->GetBgNumber(), 3) << c.what;
        EXPECT_EQ(OpenPopups(*engine).size(), 2u) << c.what;
    }
    // The edges that are allowed: the end of the file, the last entries,
    // music and name strings past their lists (the engine records such
    // numbers itself, and draws nothing for them).
    auto edge = MakeSmart<CScenarioState>(good);
    edge->textPosition = storySize;
    edge->bgNumber = 5;
    edge->charaId[0] = 7;
    edge->nameString = -1;
    edge->bgmNumber = 40;
    EXPECT_EQ(engine->RestoreState(edge, false, false), RestoreResult::kRestored);
    EXPECT_EQ(engine->GetBgmNumber(), 40);
    edge->nameString = 3;
    EXPECT_EQ(engine->RestoreState(edge, false, false), RestoreResult::kRestored);
    EXPECT_EQ(engine->GetNameString(), 3);
    // A handle without a record raises before anything changes.
    EXPECT_THROW(engine->RestoreState(smart_ptr<CScenarioState>(), false, false), CNullPointerException);
}

}  // namespace

// Saving and loading games through the engine: the save counter, the
// clear-data save and the new game it starts, the lists that only the resume
// slot keeps, a record of the shown page also before the first page advance,
// and loads that refuse a game they cannot start without touching anything.
#include "game/menus/save_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "sound/sound.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/state_engine_fixture.h"

namespace {

// An engine that notes the variables each scenario start finds.
class WatchedEngine : public CScenarioEngine {
public:
    MessageStep StartScenario(const std::string& name) override {
        starts.push_back(name + " var5=" + std::to_string(GetGameVars()->GetVar(5)) +
                         " var46=" + std::to_string(GetGameVars()->GetVar(46)));
        return CScenarioEngine::StartScenario(name);
    }
    std::vector<std::string> starts;
};

class SaveGame : public StateEngineFixture {
protected:
    CSaveManager manager;

    smart_ptr<SaveSlotRecord> Slot(int slot) { return manager.ReadSlot(slot); }
    static smart_ptr<CScenarioState> Copy(const CScenarioState& s) { return MakeSmart<CScenarioState>(s); }
    // The engine's story at its second message, with a history of its two
    // pages and one choice.
    void StoryWithHistories() {
        engine->SetHistorySwitch(true);
        StartStory(0);
        engine->PushHistory();
        engine->AdvanceMessage(false);
        Probe(*engine).choiceHistory.push_back(engine->CaptureState());
        Dress(*engine);
        engine->DropNewestPage();
        engine->PushHistory();
    }
    // Loads a slot whose record has the given serial.
    void CounterAt(std::uint32_t serial) {
        StoryWithHistories();
        smart_ptr<SaveSlotRecord> r = manager.MakeRecord(engine);
        r->serial = serial;
        ASSERT_TRUE(manager.WriteSlot(20, r));
        ASSERT_TRUE(manager.LoadGame(20, engine));
        ASSERT_EQ(manager.GetSaveCounter(), serial);
    }
};

TEST_F(SaveGame, CountersOfNormalAndResumeSaves) {
    CounterAt(7);
    ASSERT_TRUE(manager.SaveGame(3, engine, false));
    EXPECT_EQ(Slot(3)->serial, 8u);
    EXPECT_EQ(manager.GetSaveCounter(), 8u);
    ASSERT_TRUE(manager.SaveGame(-1, engine, false));
    EXPECT_EQ(Slot(-1)->serial, 8u) << "the resume slot carries the current number";
    EXPECT_EQ(manager.GetSaveCounter(), 8u);
    ASSERT_TRUE(manager.SaveGame(4, engine, false));
    EXPECT_EQ(Slot(4)->serial, 9u);
    manager.Clear();
    EXPECT_EQ(manager.GetSaveCounter(), 0u);
    EXPECT_EQ(manager.GetCleared(), 0);
}

TEST_F(SaveGame, ARecordHoldsTheShownPageAndTheLocalTime) {
    StoryWithHistories();
    const platform::LocalTime before = platform::GetLocalTime();
    const smart_ptr<SaveSlotRecord> r = manager.MakeRecord(engine);
    const platform::LocalTime after = platform::GetLocalTime();
    EXPECT_EQ(r->serial, 1u);
    EXPECT_EQ(r->cleared, 0);
    EXPECT_TRUE(r->time.wYear == before.wYear || r->time.wYear == after.wYear);
    EXPECT_TRUE(r->time.wDayOfWeek == before.wDayOfWeek || r->time.wDayOfWeek == after.wDayOfWeek);
    EXPECT_EQ(r->state.Checksum(), engine->GetStateHistory().back()->Checksum());
    ASSERT_EQ(r->stateListA.size(), 2u);
    ASSERT_EQ(r->stateListB.size(), 1u);
    EXPECT_EQ(r->stateListA[0].Checksum(), engine->GetStateHistory()[0]->Checksum());
    EXPECT_EQ(r->stateListB[0].Checksum(), engine->GetChoiceHistory()[0]->Checksum());
}

// The resume save writes the engine's histories where they are; its file
// must be the very bytes of a record with copies of them (but the time,
// which moves between the two), also where a history holds an empty handle,
// and whatever the vector handed in held before.
TEST_F(SaveGame, TheResumeSaveWithoutCopiesWritesTheBytesOfACopiedRecord) {
    StoryWithHistories();
    Probe(*engine).stateHistory.insert(Probe(*engine).stateHistory.begin() + 1, smart_ptr<CScenarioState>());
    CScenarioState longName = *engine->GetChoiceHistory()[0];
    ASSERT_TRUE(longName.SetName("./scenario/\x82\xa0-longest-name.ht"));
    longName.popupCount = 16;
    Probe(*engine).choiceHistory.push_back(Copy(longName));

    std::vector<std::uint8_t> copied;
    const smart_ptr<SaveSlotRecord> record = manager.MakeSaveRecord(-1, engine, false);
    ASSERT_TRUE(manager.EncodeSlot(-1, record, copied));
    std::vector<std::uint8_t> direct(5000, 0xEE);
    ASSERT_TRUE(manager.EncodeResumeSave(*engine, direct));

    ASSERT_EQ(direct.size(), copied.size());
    EXPECT_EQ(direct.size(), record->StoredSize());
    // The serial, then (after the 18 bytes of the time) the rest.
    EXPECT_TRUE(std::equal(direct.begin(), direct.begin() + 4, copied.begin()));
    EXPECT_TRUE(std::equal(direct.begin() + 22, direct.end(), copied.begin() + 22));
    SaveSlotRecord read;
    ASSERT_TRUE(ReadSlotRecord(direct, true, read));
    ASSERT_EQ(read.stateListA.size(), 2u) << "the empty handle is not written";
    ASSERT_EQ(read.stateListB.size(), 2u);
    EXPECT_EQ(read.stateListB[1].Name(), longName.Name());
    EXPECT_EQ(read.stateListB[1].Checksum(), longName.Checksum());
    EXPECT_EQ(manager.GetSaveCounter(), 0u) << "a resume save counts no save";
}

// The resume save learns its size as it writes the engine's histories: a
// history too long for a slot file is refused (and said) as a copied record
// of it is, and the next save of a history that fits is written again.
TEST_F(SaveGame, AResumeSaveTooLargeForASlotIsRefusedAndSaid) {
    StoryWithHistories();
    auto& history = Probe(*engine).stateHistory;
    const smart_ptr<CScenarioState> page = history.back();
    const std::size_t fits = history.size();
    history.resize(SaveSlotRecord::kMaxFileSize / page->StoredSize() + 1, page);
    std::vector<std::uint8_t> bytes;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.EncodeResumeSave(*engine, bytes));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("save-1.sav is too large to save"), std::string::npos) << said;
    EXPECT_FALSE(manager.EncodeSlot(-1, manager.MakeSaveRecord(-1, engine, false), bytes));

    history.resize(fits);
    ASSERT_TRUE(manager.EncodeResumeSave(*engine, bytes));
    std::vector<std::uint8_t> copied;
    ASSERT_TRUE(manager.EncodeSlot(-1, manager.MakeSaveRecord(-1, engine, false), copied));
    EXPECT_EQ(bytes.size(), copied.size());
    SaveSlotRecord read;
    EXPECT_TRUE(ReadSlotRecord(bytes, true, read));
    EXPECT_EQ(read.stateListA.size(), fits);
}

TEST_F(SaveGame, WithoutAHistoryTheCurrentStateIsSaved) {
    StartStory(1);
    Dress(*engine);
    ASSERT_TRUE(engine->GetStateHistory().empty());
    const smart_ptr<SaveSlotRecord> r = manager.MakeRecord(engine);
    EXPECT_EQ(r->state.Checksum(), engine->CaptureState()->Checksum());
    EXPECT_TRUE(r->stateListA.empty());
    ASSERT_TRUE(manager.SaveGame(6, engine, false));
    EXPECT_TRUE(manager.IsSlotUsed(Slot(6)));
}

TEST_F(SaveGame, LoadingGivesTheSameStoryBack) {
    StoryWithHistories();
    const smart_ptr<CScenarioState> shown = engine->CaptureState();
    ASSERT_TRUE(manager.SaveGame(3, engine, false));
    ASSERT_TRUE(manager.SaveGame(-1, engine, false));

    for (int slot : {3, -1}) {
        smart_ptr<CScenarioEngine> other = MakeEngine();
        ASSERT_EQ(other->StartScenario(kOther), MessageStep::kShown);
        Probe(*other).bgNumber = 1;
        other->PushHistory();
        Probe(*other).choiceHistory.push_back(other->CaptureState());
        Vars().SetVar(0, 0);
        ASSERT_TRUE(manager.LoadGame(slot, other)) << slot;
        EXPECT_EQ(other->GetScenarioFileName(), kStory);
        EXPECT_EQ(TextPosition(*other), shown->textPosition);
        EXPECT_EQ(other->GetBgNumber(), 3);
        EXPECT_EQ(Probe(*other).previousBg, 1) << "a load changes the picture with a transition";
        EXPECT_EQ(Probe(*other).bgEffect, 54);
        EXPECT_EQ(other->GetCharacterId(0), 2);
        EXPECT_EQ(other->GetBgmNumber(), 4);
        EXPECT_EQ(other->GetMusicPlayer()->GetCurrent(), 4);
        EXPECT_EQ(other->GetPopup()->GetItems().size(), 2u);
        EXPECT_EQ(Vars().GetVar(0), 7);
        if (slot == -1) {
            ASSERT_EQ(other->GetStateHistory().size(), 2u);
            ASSERT_EQ(other->GetChoiceHistory().size(), 1u);
            EXPECT_EQ(other->GetStateHistory()[1]->Checksum(), engine->GetStateHistory()[1]->Checksum());
            EXPECT_EQ(other->GetChoiceHistory()[0]->Checksum(), engine->GetChoiceHistory()[0]->Checksum());
        } else {
            EXPECT_TRUE(other->GetStateHistory().empty()) << "slots other than -1 keep no lists";
            EXPECT_TRUE(other->GetChoiceHistory().empty());
        }
    }
}

// The staff roll seen after the resume point's page is passed through only
// on CONTINUE onto that page: a game loaded from a numbered slot (or from
// clear data) is another reading, whatever page it holds, also when it is
// loaded over the page CONTINUE brought back.
TEST_F(SaveGame, OnlyTheResumeSlotBringsBackThePageContinued) {
    StoryWithHistories();
    ASSERT_TRUE(manager.SaveGame(3, engine, false));
    ASSERT_TRUE(manager.SaveGame(4, engine, true));
    ASSERT_TRUE(manager.SaveGame(-1, engine, false));
    for (const auto& [slot, continued] : {std::pair{-1, true}, std::pair{3, false}, std::pair{4, false}}) {
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::to_string(slot) + (over ? " over the page continued" : " into a new engine"));
            smart_ptr<CScenarioEngine> target = over ? engine : MakeEngine();
            if (over) target->SetOnResumedPage(true);
            Vars().SetFlag(140, 1);
            ASSERT_TRUE(manager.LoadGame(slot, target));
            EXPECT_EQ(target->IsOnResumedPage(), continued);
            EXPECT_EQ(Vars().GetFlag(140), 1) << "the roll seen after the resume point's page stays with it";
        }
    }
}

// A voice that says whether it still plays.
class PlayingVoice : public CNullSound {
public:
    int Stop() override { return playing = false, 0; }
    bool IsPlay() override { return playing; }
    bool playing = true;
};

// A game loaded over the story on screen (the in-game menu's load) keeps
// nothing of that story that its record does not hold, as one loaded from
// the title after the story ended: the speaker's name plate, the voice, the
// popups, and for a new game from clear data the music. A saved page brings
// its own plate back.
TEST_F(SaveGame, AGameLoadedOverARunningStoryKeepsNothingOfIt) {
    StoryWithHistories();
    ASSERT_TRUE(manager.SaveGame(5, engine, true));
    Probe(*engine).nameString = 1;
    engine->GetPopup()->Clear();
    engine->DropNewestPage();
    engine->PushHistory();
    ASSERT_TRUE(manager.SaveGame(6, engine, false));
    struct Case {
        int slot;
        int plate, music;
    };
    for (const Case c : {Case{5, -1, -1}, Case{6, 1, 4}}) {
        SCOPED_TRACE(c.slot);
        Dress(*engine);
        Probe(*engine).nameString = 2;
        auto voice = MakeSmart<PlayingVoice>();
        Probe(*engine).currentVoice = voice;
        engine->SetOnResumedPage(true);
        ASSERT_TRUE(manager.LoadGame(c.slot, engine));
        EXPECT_EQ(engine->GetNameString(), c.plate);
        EXPECT_FALSE(voice->playing) << "the voice of the page before is stopped";
        EXPECT_TRUE(engine->GetPopup()->GetItems().empty());
        EXPECT_EQ(engine->GetBgmNumber(), c.music);
        EXPECT_FALSE(engine->IsOnResumedPage());
    }
    // The story's end takes the plate down the same way; the page CONTINUE
    // brought back stays marked for the staff roll that follows.
    Probe(*engine).nameString = 2;
    engine->SetOnResumedPage(true);
    engine->StopAll();
    EXPECT_EQ(engine->GetNameString(), -1);
    EXPECT_TRUE(engine->IsOnResumedPage());
}

TEST_F(SaveGame, AClearDataSaveStartsANewGameWithFreshVariables) {
    CounterAt(7);
    ASSERT_TRUE(manager.SaveGame(5, engine, true));
    const smart_ptr<SaveSlotRecord> r = Slot(5);
    ASSERT_TRUE(manager.IsSlotUsed(r));
    EXPECT_EQ(r->time.wDayOfWeek, 0xFFFF);
    EXPECT_EQ(r->cleared, 1);
    EXPECT_EQ(r->serial, 8u);
    EXPECT_EQ(manager.GetSaveCounter(), 7u) << "a clear-data save does not count";

    auto watched = MakeSmart<WatchedEngine>();
    watched->SetTextObject(MakeSmart<QuietText>());
    watched->SetGameVars(MakeSmart<CGameVars>(&data));
    watched->SetHistory({engine->CaptureState()}, {engine->CaptureState()});
    Vars().SetVar(5, 9);
    Vars().SetVar(46, 0);
    ASSERT_TRUE(manager.LoadGame(5, watched));
    EXPECT_EQ(watched->starts, std::vector<std::string>{"./scenario/1-02.html var5=0 var46=1"})
        << "the first message sees the new game's variables";
    EXPECT_EQ(watched->GetScenarioFileName(), "./scenario/1-02.html");
    EXPECT_TRUE(watched->GetStateHistory().empty());
    EXPECT_TRUE(watched->GetChoiceHistory().empty());
    EXPECT_EQ(manager.GetSaveCounter(), 8u);
    EXPECT_EQ(manager.GetCleared(), 1);
    // Later saves of this game are marked as coming from clear data.
    EXPECT_EQ(manager.MakeRecord(engine)->cleared, 1);
}

TEST_F(SaveGame, LoadsThatCannotStartChangeNothing) {
    CounterAt(7);
    // A record whose scenario is gone, one whose background the list lacks,
    // and an empty slot.
    smart_ptr<SaveSlotRecord> gone = manager.MakeRecord(engine);
    gone->serial = 30;
    gone->cleared = 1;
    gone->state.SetName("scenario/removed.html");
    ASSERT_TRUE(manager.WriteSlot(11, gone));
    smart_ptr<SaveSlotRecord> offList = manager.MakeRecord(engine);
    offList->serial = 31;
    offList->state.bgNumber = 60;
    ASSERT_TRUE(manager.WriteSlot(12, offList));
    ASSERT_TRUE(manager.IsSlotUsed(Slot(11)));
    ASSERT_TRUE(manager.IsSlotUsed(Slot(12)));

    const std::size_t historySize = engine->GetStateHistory().size();
    const int position = TextPosition(*engine);
    for (int slot : {11, 12, 13}) {
        Vars().SetVar(0, 123);
        EXPECT_FALSE(manager.LoadGame(slot, engine)) << slot;
        EXPECT_EQ(manager.GetSaveCounter(), 7u) << slot;
        EXPECT_EQ(manager.GetCleared(), 0) << slot;
        EXPECT_EQ(Vars().GetVar(0), 123) << slot;
        EXPECT_EQ(engine->GetScenarioFileName(), kStory) << slot;
        EXPECT_EQ(TextPosition(*engine), position) << slot;
        EXPECT_EQ(engine->GetStateHistory().size(), historySize) << slot;
    }
    EXPECT_FALSE(manager.StartGame(Slot(12), engine));
    EXPECT_FALSE(manager.StartGame(smart_ptr<SaveSlotRecord>(), engine));
    // A clear-data record cannot start a new game without its scenario.
    ASSERT_TRUE(manager.SaveGame(14, engine, true));
    ASSERT_EQ(::unlink((folder.host() + "/scenario/1-02.html").c_str()), 0);
    Vars().SetVar(5, 3);
    EXPECT_FALSE(manager.LoadGame(14, engine));
    EXPECT_EQ(Vars().GetVar(5), 3);
    EXPECT_EQ(engine->GetScenarioFileName(), kStory);
}

}  // namespace

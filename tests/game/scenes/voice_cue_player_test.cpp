/*
 * Plays small cue files through the voice cue player and checks which voices start, in which
 * Update, and what becomes of them. Cue text goes into a temporary folder that serves as the
 * current directory; the player loads it and asks its sound factory for a voice when a cue comes
 * due. Most tests hand it a recording factory, whose fake voices report through shared VoiceState
 * records that stay readable after a voice is gone. Run advances the factory's counter just before
 * each Update, so every record carries the number of the Update that made it.
 */
#include "game/scenes/voice_cue_player.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "frame/file.h"
#include "tests/graphics/image_test_support.h"

namespace {

// What happened to one fake voice; it outlives the voice so that tests can
// see its release.
struct VoiceState {
    std::string path;
    bool streamed = false;  // the factory was in stream mode at Create
    int update = 0;         // the Update during which it was made
    bool playing = false;
    int plays = 0;
    int stops = 0;
    bool released = false;
};

// A voice without audio: its shared state counts the calls, and a test can clear playing from
// outside to let the voice end by itself.
class FakeVoice : public CNullSound {
public:
    FakeVoice(std::shared_ptr<VoiceState> state, bool playable) : state_(std::move(state)), playable_(playable) {}
    ~FakeVoice() override { state_->released = true; }
    int Play() override {
        ++state_->plays;
        // Play returns 0 even for an unplayable voice, so the failure shows only in IsPlay, which
        // stays false.
        state_->playing = playable_;
        return 0;
    }
    int Stop() override {
        ++state_->stops;
        state_->playing = false;
        return 0;
    }
    bool IsPlay() override { return state_->playing; }

private:
    std::shared_ptr<VoiceState> state_;
    bool playable_;
};

// Records every Create. Voices whose path contains "missing" never play, as
// a sound whose file failed to open; "null" gives an empty handle.
class RecordingFactory : public CSoundFactory {
public:
    smart_ptr<ISound> Create(const std::string& name) override {
        auto state = std::make_shared<VoiceState>();
        state->path = name;
        state->streamed = IsStreamMode();
        state->update = update;
        // Recorded before the "null" check, so a request answered with an empty handle still
        // counts in made, though no voice will ever set its released flag.
        made.push_back(state);
        if (name.find("null") != std::string::npos) return smart_ptr<ISound>();
        return MakeSmart<FakeVoice>(state, name.find("missing") == std::string::npos);
    }
    std::vector<std::shared_ptr<VoiceState>> made;
    int update = 0;
};

// Points the process-wide current directory and search paths at a fresh temporary folder for each
// test and puts both back afterwards, so that tests do not see each other's files or roots.
class VoiceCuePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBase_ = CFile::GetCurrentDir();
        savedRoots_ = CFile::SearchPaths;
        CFile::SetCurrentDir(folder.SystemFolder());
        SetRoots({});
        folder.MakeFolder("cfg");
        folder.MakeFolder("snd");
        folder.MakeFolder("snd/manzai");
        factory = new RecordingFactory;
        player = std::make_unique<CVoiceCuePlayer>(smart_ptr<CSoundFactory>(factory, true));
    }
    void TearDown() override {
        // The player owns the recording factory, so the factory pointer must not be used after
        // this; a test that needs a record later has to hold its own shared_ptr to it.
        player.reset();
        CFile::SetCurrentDir(savedBase_);
        CFile::SearchPaths = savedRoots_;
    }

    static void SetRoots(std::vector<std::string> roots) {
        // Installs a new list instead of editing the current one, so the list kept in savedRoots_
        // is unchanged when TearDown restores it.
        CFile::SearchPaths = MakeSmart<std::vector<std::string>>(std::move(roots));
    }
    void WriteCues(const std::string& text, const std::string& name = "cfg/test_man.txt") {
        folder.Write(name, Bytes(text.begin(), text.end()));
    }
    void Load(const std::string& text) {
        WriteCues(text);
        player->LoadCueFile("./cfg/test_man.txt");
    }
    // Runs Update n times; voice paths by the Update that started them.
    std::map<int, std::vector<std::string>> Run(int n) {
        const std::size_t before = factory->made.size();
        for (int i = 0; i < n; ++i) {
            // Counts from the creation of the factory, not from the last load: after ten Updates,
            // a new file's cue at time 2 is recorded under 12.
            ++factory->update;
            player->Update();
        }
        std::map<int, std::vector<std::string>> started;
        // Starts at the size made had on entry, so only voices requested during this call are
        // returned, not those of earlier runs.
        for (std::size_t i = before; i < factory->made.size(); ++i)
            started[factory->made[i]->update].push_back(factory->made[i]->path);
        return started;
    }
    static std::string Voice(const std::string& name) { return "./snd/manzai/" + name + ".ogg"; }

    TempFolder folder;
    RecordingFactory* factory = nullptr;  // owned by the player
    std::unique_ptr<CVoiceCuePlayer> player;

private:
    std::string savedBase_;
    smart_ptr<std::vector<std::string>> savedRoots_;
};

// The time is the first run of digits, and what precedes it is skipped unless it holds a slash or
// a line feed, which make the line no cue. After the digits a slash is ordinary text, so "10/a"
// gives time 10 and name "/a". The largest int is accepted; one more is refused, not wrapped.
TEST(VoiceCueLine, ParsesTimeAndName) {
    struct Case {
        const char* line;
        bool cue;
        int time;
        const char* name;
    };
    const Case cases[] = {
        {"   120   voice_a", true, 120, "voice_a"},
        {"abc120 name", true, 120, "name"},
        {"-5 minus", true, 5, "minus"},  // the sign is a leading non-digit
        {"007 b", true, 7, "b"},
        {"120", true, 120, ""},
        {"0\tname and more words", true, 0, "name"},
        {"7 name\r", true, 7, "name"},  // a lone CR stays in the line
        {"3 \x83\x5C\x83\x93", true, 3, "\x83\x5C\x83\x93"},
        {"10/a", true, 10, "/a"},
        {"2147483647 max", true, 2147483647, "max"},
        {"//10 comment", false, 0, ""},
        {"ab/10 slash first", false, 0, ""},
        {"", false, 0, ""},
        {"   ", false, 0, ""},
        {"name only", false, 0, ""},
        {" \n10 after lf", false, 0, ""},
        {"2147483648 over", false, 0, ""},
        {"99999999999999999999999 over", false, 0, ""},
    };
    for (const Case& c : cases) {
        CueRecord cue;
        // No line can parse to -1, since a minus sign is skipped, so a parser that reports a cue
        // without storing its time fails the check below.
        cue.time = -1;
        EXPECT_EQ(CVoiceCuePlayer::ParseCueLine(c.line, cue), c.cue) << c.line;
        if (c.cue) {
            EXPECT_EQ(cue.time, c.time) << c.line;
            EXPECT_EQ(cue.name, c.name) << c.line;
        }
    }
}

TEST_F(VoiceCuePlayerTest, CueFileStartsEachVoiceOnceInTimeOrder) {
    const std::string longName(300, 'x');
    Load(
        "// header\r\n"
        "90 c\r\n"
        "\r\n"
        "0 a\r\n"
        "1 b\r\n"
        "30 d\r\n"
        "30 e\r\n"
        "45 f\n60 g\r\n"  // one line: the lone LF ends the name, "60 g" is not a cue
        "50 " +
        longName +
        " 70 h\r\n"
        "80 i");
    // The latest time in the file, not that of the last line: 90 comes first and 80 last.
    EXPECT_EQ(player->GetLastCueTime(), 90);

    // Times 0 and 1 both fall in the first Update. In the long line "50 " takes 3 of the 255
    // usable bytes, leaving 252 for the name; the " 70 h" after the cut would start a voice at 70
    // if the rest were read as a line of its own.
    auto started = Run(200);
    // The line of 300 bytes is cut at the 256-byte buffer; its rest is not a cue.
    const std::string cut(CVoiceCuePlayer::kLineBufferSize - 1 - 3, 'x');
    const std::map<int, std::vector<std::string>> expected = {
        {1, {Voice("a"), Voice("b")}}, {45, {Voice("f")}}, {50, {Voice(cut)}}, {80, {Voice("i")}}, {90, {Voice("c")}},
    };
    // Equal times start together, in no particular order.
    ASSERT_EQ(started[30].size(), 2u);
    EXPECT_TRUE((started[30] == std::vector<std::string>{Voice("d"), Voice("e")}) ||
                (started[30] == std::vector<std::string>{Voice("e"), Voice("d")}));
    // The pair at 30 was compared in either order above, so it is taken out before the exact
    // comparison of the rest.
    started.erase(30);
    EXPECT_EQ(started, expected);
    for (const auto& voice : factory->made) {
        EXPECT_EQ(voice->plays, 1) << voice->path;
        EXPECT_TRUE(voice->streamed) << voice->path;
    }
    EXPECT_FALSE(factory->IsStreamMode());
}

// With the mode already on, a player that simply switched it off after creating a voice would fail
// here; it has to put back the mode it found.
TEST_F(VoiceCuePlayerTest, StreamModeIsForcedForVoicesAndRestored) {
    Load("1 a\r\n");
    factory->SetStreamMode(true);
    Run(1);
    ASSERT_EQ(factory->made.size(), 1u);
    EXPECT_TRUE(factory->made[0]->streamed);
    EXPECT_TRUE(factory->IsStreamMode());
}

TEST_F(VoiceCuePlayerTest, FinishedAndUnopenedVoicesAreDropped) {
    Load("1 long\r\n1 missing\r\n1 null\r\n2 short\r\n");
    Run(1);
    ASSERT_EQ(factory->made.size(), 3u);
    auto& longVoice = factory->made[0];
    EXPECT_TRUE(longVoice->playing);
    EXPECT_FALSE(longVoice->released);
    EXPECT_EQ(factory->made[1]->plays, 1);
    EXPECT_TRUE(factory->made[1]->released);  // never played: gone in the same frame

    Run(1);
    auto& shortVoice = factory->made[3];
    EXPECT_FALSE(shortVoice->released);
    shortVoice->playing = false;  // it ends
    Run(5);
    EXPECT_TRUE(shortVoice->released);
    EXPECT_EQ(shortVoice->stops, 0);
    EXPECT_FALSE(longVoice->released);
    EXPECT_EQ(factory->made.size(), 4u);  // the exhausted timeline starts nothing more
}

TEST_F(VoiceCuePlayerTest, ClearStopsPlayingVoicesAndEmptiesTheTimeline) {
    Load("1 a\r\n1 b\r\n50 c\r\n");
    Run(1);
    factory->made[1]->playing = false;
    player->Clear();
    EXPECT_EQ(factory->made[0]->stops, 1);
    EXPECT_EQ(factory->made[1]->stops, 0);  // only voices that still play are stopped
    EXPECT_TRUE(factory->made[0]->released);
    EXPECT_TRUE(factory->made[1]->released);
    EXPECT_EQ(player->GetLastCueTime(), 0);
    EXPECT_TRUE(Run(100).empty());
}

// A load stops and releases the running voice, drops the old timeline and counts from zero again,
// so "2 b" starts in the second Update after it.
TEST_F(VoiceCuePlayerTest, LoadingStopsWhatPlaysAndRestartsTheCount) {
    Load("1 a\r\n");
    Run(10);
    ASSERT_EQ(factory->made.size(), 1u);
    WriteCues("2 b\r\n", "cfg/other_man.txt");
    player->LoadCueFile("./cfg/other_man.txt");
    EXPECT_EQ(factory->made[0]->stops, 1);
    EXPECT_TRUE(factory->made[0]->released);
    EXPECT_EQ(player->GetLastCueTime(), 2);
    const auto started = Run(2);
    EXPECT_EQ(started, (std::map<int, std::vector<std::string>>{{12, {Voice("b")}}}));
}

// The load fails, yet the cue at 5 from the file before it is gone too: the old timeline is
// dropped whether or not the new file opens.
TEST_F(VoiceCuePlayerTest, MissingCueFileLeavesThePlayerEmpty) {
    EXPECT_EQ(player->GetLastCueTime(), 0);
    Load("5 a\r\n");
    player->LoadCueFile("./cfg/nobody_man.txt");
    EXPECT_EQ(player->GetLastCueTime(), 0);
    EXPECT_TRUE(Run(10).empty());
}

TEST_F(VoiceCuePlayerTest, DamagedFileGivesOnlyItsWellFormedCues) {
    static const char kDamaged[] = "\x00\xff\xfe 12\x01junk\r\n/\r\n\xff\xff\xff\r\n9999999999 x\r\n4 ok";
    // The explicit length keeps the leading zero byte in the text and drops only the literal's own
    // terminator.
    Load(std::string(kDamaged, sizeof kDamaged - 1));
    // This is what rules out a cue at 12 from the first line, because the ten Updates below end
    // before it would start.
    EXPECT_EQ(player->GetLastCueTime(), 4);
    EXPECT_EQ(Run(10), (std::map<int, std::vector<std::string>>{{4, {Voice("ok")}}}));
}

// A voice found under the current directory wins. Otherwise the last root is used without looking
// for the file there, and "first" is passed over; with an empty or null list the plain relative
// path comes back.
TEST_F(VoiceCuePlayerTest, VoicesFallBackToTheLastDataRoot) {
    folder.Write("snd/manzai/here.ogg", Bytes{1});
    SetRoots({"first", "data\\root"});
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("here"), Voice("here"));
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("there"), "data\\root\\snd/manzai/there.ogg");
    SetRoots({});
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("there"), Voice("there"));
    CFile::SearchPaths = smart_ptr<std::vector<std::string>>();
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("there"), Voice("there"));
}

// The search from offset 13 begins just past "./snd/manzai/", so it finds separators that came
// from the name. A refused name gives an empty path, which passes that search as well.
TEST_F(VoiceCuePlayerTest, NamesThatLeaveTheVoiceFolderStartNothing) {
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("../../save/sys"), "");
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("..\\x"), "");
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("\x83\x5C"), Voice("\x83\x5C"));  // 0x5C as a second byte
    // A first byte followed by no second byte of a character takes nothing
    // with it: a slash or backslash after it still separates.
    for (const char* name : {"\xE7/x", "a\xE7/..\xE7/..\xE7/x", "x\x83"})
        EXPECT_EQ(CVoiceCuePlayer::VoicePath(name).find_first_of("/\\", 13), std::string::npos) << name;
    EXPECT_EQ(CVoiceCuePlayer::VoicePath("\xE7/x"), "");
    Load("1 ../../save/sys\r\n2 \\x\r\n3 fine\r\n");
    EXPECT_EQ(player->GetLastCueTime(), 3);  // the timeline keeps its length
    EXPECT_EQ(Run(5), (std::map<int, std::vector<std::string>>{{3, {Voice("fine")}}}));
}

// Two rules meet here: within one Update, cues beyond the cap are skipped, while a cue in a later
// Update makes room by stopping the oldest voice. The voices left playing are made[1] to
// made[cap], again exactly cap of them.
TEST_F(VoiceCuePlayerTest, VoicesAtOnceAreBoundedByStoppingTheOldest) {
    const std::size_t cap = CVoiceCuePlayer::kMaxVoices;
    std::string text;
    for (std::size_t i = 0; i < cap + 4; ++i) text += "5 v" + std::to_string(i) + "\r\n";
    text += "6 late\r\n";
    Load(text);
    Run(5);
    // Only cap of the frame's cues are opened; the other four fire silently.
    ASSERT_EQ(factory->made.size(), cap);
    for (const auto& voice : factory->made) EXPECT_TRUE(voice->playing);

    Run(1);
    ASSERT_EQ(factory->made.size(), cap + 1);
    EXPECT_EQ(factory->made.back()->path, Voice("late"));
    EXPECT_EQ(factory->made.front()->stops, 1);
    EXPECT_TRUE(factory->made.front()->released);
    for (std::size_t i = 1; i <= cap; ++i) EXPECT_TRUE(factory->made[i]->playing);
}

TEST_F(VoiceCuePlayerTest, DestructionReleasesVoicesWithoutStoppingThem) {
    Load("1 a\r\n");
    Run(1);
    // A copy of the shared_ptr, because the factory and its made list go away with the player.
    const std::shared_ptr<VoiceState> voice = factory->made.at(0);
    player.reset();
    EXPECT_TRUE(voice->released);
    EXPECT_EQ(voice->stops, 0);
}

// Loading and reading the last cue time work without a factory; only the Update in which a cue
// comes due needs one. The cue file has no line end, so its last line counts without it.
TEST(VoiceCuePlayerFactory, ANullFactoryIsReportedWhenAVoiceStarts) {
    TempFolder folder;
    folder.Write("cues.txt", Bytes{'1', ' ', 'a'});
    CVoiceCuePlayer player{smart_ptr<CSoundFactory>()};
    player.LoadCueFile(folder.System("cues.txt"));
    EXPECT_EQ(player.GetLastCueTime(), 1);
    EXPECT_THROW(player.Update(), CNullPointerException);
}

}  // namespace

namespace {

// On the real factory (headless mixer) a voice whose file is missing is made,
// does not play, and is released by the same Update.
TEST(VoiceCuePlayerFactory, AMissingVoiceFileIsDroppedOnTheRealFactory) {
    TempFolder folder;
    folder.Write("cues.txt", Bytes{'1', ' ', 'g', 'o', 'n', 'e'});
    // Counts the handles that are not empty, which tells a voice that was made and then dropped
    // from one that was never made; the empty sound list alone would fit both.
    struct CountingFactory : CSoundFactory {
        smart_ptr<ISound> Create(const std::string& name) override {
            smart_ptr<ISound> sound = CSoundFactory::Create(name);
            made += sound ? 1 : 0;
            return sound;
        }
        int made = 0;
    };
    auto* counting = new CountingFactory;
    smart_ptr<CSoundFactory> factory(counting, true);
    CVoiceCuePlayer player(factory);
    player.LoadCueFile(folder.System("cues.txt"));
    player.Update();
    EXPECT_EQ(counting->made, 1);
    EXPECT_TRUE(factory->GetSoundList().empty());
    EXPECT_FALSE(factory->IsStreamMode());
}

}  // namespace

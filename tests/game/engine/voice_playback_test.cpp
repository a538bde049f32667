// Voices: the file a name plays, the switches that silence all voices or one
// heroine's, the volume, the stream mode the factory is left in, and the
// status the modes poll.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/file.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_data.h"
#include "game/shell/name_tables.h"
#include "platform/text.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"
#include "tests/game/engine/engine_probe.h"

namespace {

class NotingVoice : public CNullSound {
public:
    int Play() override { return playing = true, ++plays, 0; }
    int Stop() override { return playing = false, ++stops, 0; }
    bool IsPlay() override { return playing; }
    int SetLoopPlay(bool on) override { return loop = on, 0; }
    int SetVolume(int v) override { return volume = v, 0; }

    bool playing = false;
    bool loop = true;
    int plays = 0;
    int stops = 0;
    int volume = 1;
};

// Makes a noting voice for every path and notes the path and the stream mode.
class VoiceFactory : public CSoundFactory {
public:
    smart_ptr<ISound> Create(const std::string& name) override {
        paths.push_back(name);
        modes += IsStreamMode() ? 'S' : 'M';
        last = new NotingVoice;
        return smart_ptr<ISound>(last, true);
    }
    std::vector<std::string> paths;
    std::string modes;
    NotingVoice* last = nullptr;
};

class VoicePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        engine.SetGameVars(data.GetGameVars());
        for (int f = 109; f <= 113; ++f) Vars().SetFlag(f, 1);
        Vars().SetFlag(105, 100);
        factory = new VoiceFactory;
        factory->SetStreamMode(true);
        engine.SetSoundFactory(smart_ptr<CSoundFactoryBase>(factory, true));
    }
    CGameVars& Vars() { return *data.GetGameVars(); }

    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    CScenarioEngine engine;
    VoiceFactory* factory = nullptr;
};

TEST_F(VoicePlaybackTest, ANamePlaysItsOggFileOnceAtTheVoiceVolume) {
    Vars().SetFlag(105, 50);
    engine.PlayVoice("ha_0001");
    ASSERT_EQ(factory->paths.size(), 1u);
    EXPECT_NE(factory->paths[0].find("snd/voice/ha_0001.ogg"), std::string::npos) << factory->paths[0];
    ASSERT_NE(factory->last, nullptr);
    EXPECT_EQ(factory->last->plays, 1);
    EXPECT_FALSE(factory->last->loop);
    EXPECT_EQ(factory->last->volume, VolumeToCentibel(50));
    // Made outside stream mode; the factory's mode is given back.
    EXPECT_EQ(factory->modes, "M");
    EXPECT_TRUE(factory->IsStreamMode());
}

TEST_F(VoicePlaybackTest, TheHeroineSwitchesAndTheVoicesSwitchDecide) {
    struct Case {
        const char* name;
        int offFlag;  // 0: none
        bool plays;
    };
    const Case cases[] = {
        {"mi_0002", 111, false},                              // row 2 switched off
        {"MI_0002", 111, false},                              // the name is compared in lower case
        {"Na_0100", 0, true},       {"Na_0100", 112, false},  // row 3, its capital first letter lowered
        {"ka_0001", 111, true},                               // another heroine still speaks
        {"narrator_01", 111, true},                           // no heroine: always plays
        {"ha_0001", 139, false},                              // every voice off
        {"zz_0001", 139, false},
    };
    for (const Case& c : cases) {
        for (int f = 109; f <= 113; ++f) Vars().SetFlag(f, 1);
        Vars().SetFlag(139, 0);
        if (c.offFlag) Vars().SetFlag(c.offFlag, c.offFlag == 139 ? 1 : 0);
        const std::size_t before = factory->paths.size();
        engine.PlayVoice(c.name);
        EXPECT_EQ(factory->paths.size() > before, c.plays) << c.name << " " << c.offFlag;
    }
}

TEST_F(VoicePlaybackTest, VoicesSwitchedOffLeaveTheCurrentVoicePlaying) {
    engine.PlayVoice("ha_0001");
    NotingVoice* first = factory->last;
    Vars().SetFlag(139, 1);
    engine.PlayVoice("ha_0002");
    EXPECT_TRUE(first->playing);
    EXPECT_EQ(Probe(engine).currentVoice.get(), first);
}

TEST_F(VoicePlaybackTest, ANewVoiceReplacesTheOldOne) {
    engine.PlayVoice("ha_0001");
    NotingVoice* first = factory->last;
    engine.PlayVoice("ha_0002");
    EXPECT_NE(Probe(engine).currentVoice.get(), first);
    EXPECT_EQ(Probe(engine).currentVoice.get(), factory->last);
}

// A voice is a file of snd/voice/ named alone: a name with a folder or a
// drive is refused before anything is looked at, whatever the switches, and
// said once with why.
TEST_F(VoicePlaybackTest, NamesThatLeaveTheVoiceFolderAreRefused) {
    Vars().SetFlag(139, 1);  // every voice off: the name is judged all the same
    testing::internal::CaptureStderr();
    for (const char* name : {"../save/morvel", "a/b", "a\\b", "c:x", ""}) engine.PlayVoice(name);
    engine.PlayVoice("a\\b");
    // The second byte of 表 is the byte of "\\", not a folder.
    engine.PlayVoice("表01");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(factory->paths.size(), 0u) << "nothing plays while every voice is off";
    for (const char* name : {"../save/morvel", "a/b", "a\\b", "c:x"}) {
        const std::string line = std::string("scenario: <VOICE>: the voice name \"") + name +
                                 "\" holds a folder or a drive; a voice is named by its file in snd/voice/ alone, "
                                 "without \".ogg\"; the command is ignored\n";
        EXPECT_NE(said.find(line), std::string::npos) << name << ": " << said;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << "each said once:\n" << said;
}

// "/" ends a name in the tag: a folder written with it would play the folder's
// name as a voice; it is refused, naming what was written. A "/" that only
// closes the tag leaves the name whole.
TEST_F(VoicePlaybackTest, ASlashThatCutsTheNameInTheTagIsSaid) {
    testing::internal::CaptureStderr();
    engine.PlayVoice("voice", "VOICE voice/ha_0001>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvel: scenario: <VOICE>: the voice name \"voice/ha_0001\" holds a folder (a \"/\" ends the name in "
              "the tag, leaving \"voice\"); a voice is named by its file in snd/voice/ alone, without \".ogg\"; the "
              "command is ignored\n");
    EXPECT_TRUE(factory->paths.empty());
    for (const char* tag : {"VOICE ha_0001/>", "VOICE ha_0001 />", "VOICE  ha_0001>"}) {
        const std::size_t before = factory->paths.size();
        engine.PlayVoice("ha_0001", tag);
        EXPECT_EQ(factory->paths.size(), before + 1) << tag;
    }
}

// The name comes from the scenario in Shift-JIS; the player reads it in the
// host's encoding.
TEST_F(VoicePlaybackTest, ARefusedNameIsReportedInTheHostsEncoding) {
    testing::internal::CaptureStderr();
    engine.PlayVoice("声\\01");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the voice name \"" + platform::SjisToUtf8("声\\01") + "\""),
              std::string::npos);
    EXPECT_TRUE(factory->paths.empty());
}

TEST_F(VoicePlaybackTest, PollReportsNoVoicePlayingAndTheEndOnce) {
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kNone);
    engine.PlayVoice("ha_0001");
    EXPECT_EQ(Probe(engine).voiceStatus, VoiceStatus::kNotPlaying);
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kPlaying);
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kPlaying);
    factory->last->playing = false;  // the voice ends
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kJustEnded);
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kNotPlaying);
}

TEST_F(VoicePlaybackTest, StopVoiceStopsOnlyAPlayingVoice) {
    engine.StopVoice();  // none: nothing to do
    engine.PlayVoice("ha_0001");
    NotingVoice* voice = factory->last;
    engine.PollVoice();
    engine.StopVoice();
    EXPECT_EQ(voice->stops, 1);
    EXPECT_EQ(Probe(engine).voiceStatus, VoiceStatus::kNotPlaying);
    engine.StopVoice();
    EXPECT_EQ(voice->stops, 1);
    EXPECT_EQ(engine.PollVoice(), VoiceStatus::kNotPlaying);
}

}  // namespace

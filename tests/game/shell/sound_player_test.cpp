/*
 * Checks the music player by the calls it makes on its sounds. A fake factory hands out sounds
 * that all append to one log, and Take returns that log and empties it, so an expected string
 * holds the exact calls, in order, since the last Take. The later tests also watch the mixer's
 * audio lines and send the game's settings to the player through the part group.
 */
#include "game/shell/sound_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/game_data.h"
#include "game/shell/part_group.h"
#include "platform/audio_lines.h"
#include "platform/headless/virtual_clock.h"
#include "sound/sound_list_player.h"
#include "tests/graphics/image_test_support.h"

namespace {

// A sound that writes every call into a shared log as "<index><letter>":
// p play, s stop, z pause, r replay, L/l loop on/off, v<volume>.
class FakeSound : public CNullSound {
public:
    FakeSound(int index, std::string* log) : index_(index), log_(log) {}
    // The comma operator writes the log entry, then sets the state, then returns 0 for success.
    int Play() override { return Note("p"), playing_ = true, 0; }
    int Stop() override { return Note("s"), playing_ = false, 0; }
    int Pause() override { return Note("z"), playing_ = false, 0; }
    int Replay() override { return Note("r"), playing_ = true, 0; }
    bool IsPlay() override { return playing_; }
    int SetLoopPlay(bool loop) override { return Note(loop ? "L" : "l"), 0; }
    int SetVolume(int volume) override { return Note("v" + std::to_string(volume)), 0; }

private:
    void Note(const std::string& what) { *log_ += std::to_string(index_) + what + " "; }
    int index_;
    std::string* log_;
    bool playing_ = false;
};

// Makes fake sounds, numbered in the order made, and notes the stream mode
// each was made in.
class FakeFactory : public CSoundFactory {
public:
    explicit FakeFactory(std::string* log) : log_(log) {}
    smart_ptr<ISound> CreateWave() override {
        // The mode is read at the moment of making, since a player changes it on the shared
        // factory just for the start of a sound.
        modes += IsStreamMode() ? 'S' : 'M';
        return MakeSmart<FakeSound>(made_++, log_);
    }
    std::string modes;

private:
    std::string* log_;
    int made_ = 0;
};

// Gives each test a player over a list of six sounds, all loaded, with an empty log.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string list;
        for (int i = 0; i < 6; ++i) list += "bgm" + std::to_string(i) + ".wav\r\n";
        folder.Write("bgm.txt", Bytes(list.begin(), list.end()));
        factory = new FakeFactory(&log);
        // The player owns the factory; the raw pointer stays usable in the tests as long as the
        // player lives.
        player.SetFactory(smart_ptr<CSoundFactory>(factory, true));
        ASSERT_EQ(player.Set(folder.System("bgm.txt")), 0);
        // Sounds are numbered as made: load them in order so index = number.
        for (int i = 0; i < 6; ++i) player.Load(i);
        // Drops whatever loading wrote, so that a test sees its own calls alone.
        log.clear();
    }
    std::string Take() { return std::exchange(log, std::string()); }

    TempFolder folder;
    // Declared before the player and so destroyed after it: the sounds hold a pointer to this
    // string and may still write to it while the player goes away.
    std::string log;
    FakeFactory* factory = nullptr;
    CSoundPlayer player;
};

// Play and PlayOnceIfChanged leave the sound alone when its number is already current; PlayLoop
// and PlayOnce stop it and start it again. A start sets the loop mode and the volume before it
// plays.
TEST_F(SoundPlayerTest, PlayDoesNotRestartTheCurrentSoundPlayLoopDoes) {
    player.Play(3);
    EXPECT_EQ(Take(), "3L 3v0 3p ");
    player.Play(3);
    EXPECT_EQ(Take(), "");
    player.PlayLoop(3);
    EXPECT_EQ(Take(), "3s 3L 3v0 3p ");
    // The sound is still looping here: an unchanged number does not even switch the loop off.
    player.PlayOnceIfChanged(3);
    EXPECT_EQ(Take(), "");
    player.PlayOnce(3);
    EXPECT_EQ(Take(), "3s 3l 3v0 3p ");
    EXPECT_FALSE(player.IsLoop());
    player.Play(4);
    EXPECT_EQ(Take(), "3s 4L 4v0 4p ");
    EXPECT_EQ(player.GetCurrent(), 4);
    EXPECT_TRUE(player.QuerySound(4));
    EXPECT_FALSE(player.QuerySound(3));
}

// Pause moves the current number to the previous one and leaves -1 as current; Resume moves it
// back and calls Replay, not Play.
TEST_F(SoundPlayerTest, PauseResumeAndStop) {
    player.Play(3);
    Take();
    player.Pause();
    EXPECT_EQ(player.GetCurrent(), -1);
    EXPECT_EQ(player.GetPrevious(), 3);
    player.Resume();
    EXPECT_EQ(Take(), "3z 3r ");
    EXPECT_EQ(player.GetCurrent(), 3);
    EXPECT_EQ(player.GetPrevious(), -1);

    player.Pause();
    // With a pause pending nothing is current, so Stop calls no sound; it forgets the paused
    // number, and the Resume after it finds nothing to do.
    player.Stop();
    player.Resume();
    EXPECT_EQ(Take(), "3z ");
    EXPECT_EQ(player.GetCurrent(), -1);
    EXPECT_EQ(player.GetPrevious(), -1);
    player.Pause();  // nothing current: nothing to do
    EXPECT_EQ(Take(), "");
}

TEST_F(SoundPlayerTest, DisabledPlaysRecordAndEnablingRestartsLooping) {
    player.Play(3);
    Take();
    // Switching off stops the sound but keeps its number, so that switching on again knows what to
    // start.
    player.SetEnable(false);
    EXPECT_EQ(Take(), "3s ");
    EXPECT_EQ(player.GetCurrent(), 3);
    player.PlayOnce(5);
    EXPECT_EQ(Take(), "3s 5l ");  // recorded, silent (3 is stopped again, being current)
    EXPECT_EQ(player.GetCurrent(), 5);
    // The restart loops even though sound 5 was last asked for with PlayOnce.
    player.SetEnable(true);
    EXPECT_EQ(Take(), "5s 5L 5v0 5p ");
    player.SetEnable(true);
    EXPECT_EQ(Take(), "");
    // A pause is forgotten when the player is switched off.
    player.Pause();
    player.SetEnable(false);
    player.Resume();
    EXPECT_EQ(player.GetCurrent(), -1);
}

TEST_F(SoundPlayerTest, VolumeAppliesAtOnceAndToTheNextSound) {
    player.Play(3);
    Take();
    // The volume goes to the current sound at once and is kept for the next start, where it
    // replaces the 0 seen in the other tests.
    player.SetVolume(-2000);
    EXPECT_EQ(Take(), "3v-2000 ");
    player.Play(1);
    EXPECT_EQ(Take(), "3s 1L 1v-2000 1p ");
}

TEST_F(SoundPlayerTest, SoundsAreMadeInThePlayersStreamMode) {
    CSoundPlayer streaming;
    // The false makes this a handle that does not own the factory, which belongs to the fixture's
    // player.
    streaming.SetFactory(smart_ptr<CSoundFactory>(factory, false));
    ASSERT_EQ(streaming.Set(folder.System("bgm.txt")), 0);
    streaming.SetStreamMode(true);
    streaming.Play(0);
    // Without the release the player would reuse its loaded sound, and no new one would be made in
    // its mode.
    player.Release(2);
    player.PlayOnce(2);
    // Six M from SetUp, then S from the streaming player and M from sound 2 made again by the
    // plain one.
    EXPECT_EQ(factory->modes, "MMMMMMSM");
    EXPECT_FALSE(factory->IsStreamMode());  // given back after each start
}

TEST_F(SoundPlayerTest, IndicesOutsideTheListAreRefused) {
    // The list has indices 0 to 5, so these are the nearest ones outside on either side.
    for (int n : {-1, 6}) {
        EXPECT_THROW(player.Play(n), CIndexOutOfBoundsException);
        EXPECT_THROW(player.PlayLoop(n), CIndexOutOfBoundsException);
        EXPECT_THROW(player.PlayOnce(n), CIndexOutOfBoundsException);
        EXPECT_THROW(player.PlayOnceIfChanged(n), CIndexOutOfBoundsException);
        EXPECT_THROW(player.QuerySound(n), CIndexOutOfBoundsException);
    }
    // The index is checked before anything else happens: no sound was called and no number was
    // recorded.
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(player.GetCurrent(), -1);
}

// Stopping the music ends every fade of the game's mixer and gives the wave
// line its level back; pausing ends the fades. With nothing current the
// fades run on.
TEST_F(SoundPlayerTest, StopAndPauseEndTheFadesOfTheGivenMixer) {
    // Time stands still, so a fade that was not ended stays where it started.
    platform::ScopedVirtualClock clock;
    using Values = std::vector<std::uint32_t>;
    platform::AudioLines& lines = platform::AudioLines::Instance();
    auto line = [&](platform::AudioLine which) {
        Values v;
        lines.Get(which, v);
        return v;
    };
    // A level that is neither 0 nor the maximum tells a line given back from one merely silenced
    // or set to full.
    for (auto which : {platform::AudioLine::Master, platform::AudioLine::Wave, platform::AudioLine::Synth})
        lines.Set(which, {50000, 50000});
    {
        auto mixer = MakeSmart<CVolumeMixer>();
        CSoundPlayer music(mixer);
        music.SetFactory(smart_ptr<CSoundFactory>(factory, false));
        ASSERT_EQ(music.Set(folder.System("bgm.txt")), 0);

        // A fade drops its line to 0 at the start, and with the clock still it stays there, so 0
        // below means the fade is running and 50000 that it was ended.
        ASSERT_EQ(mixer->FadeStart(1, 5000), 0);
        music.Stop();
        EXPECT_EQ(line(platform::AudioLine::Wave), (Values{0, 0})) << "nothing was current";

        music.Play(2);
        music.Stop();
        EXPECT_EQ(line(platform::AudioLine::Wave), (Values{50000, 50000}));

        // Two fades on different lines show that Pause ends both, not just the one on the wave
        // line.
        ASSERT_EQ(mixer->FadeStart(2, 5000), 0);
        ASSERT_EQ(mixer->FadeStart(1, 5000), 0);
        music.Play(2);
        music.Pause();
        EXPECT_EQ(line(platform::AudioLine::Synth), (Values{50000, 50000}));
        EXPECT_EQ(line(platform::AudioLine::Wave), (Values{50000, 50000}));
        EXPECT_EQ(music.GetPrevious(), 2);
        // This fade is left running on purpose, so that the end of the block has a level to give
        // back.
        ASSERT_EQ(mixer->FadeStart(1, 5000), 0);
        EXPECT_EQ(line(platform::AudioLine::Wave), (Values{0, 0}));
    }
    // The mixer, gone with the player, gave the lines back as it found them.
    EXPECT_EQ(line(platform::AudioLine::Wave), (Values{50000, 50000}));
    // The audio lines are one shared instance, so levels left here would carry over into other
    // tests.
    for (auto which : {platform::AudioLine::Master, platform::AudioLine::Wave, platform::AudioLine::Synth})
        lines.Set(which, {65535, 65535});
}

TEST_F(SoundPlayerTest, SettingsReachThePlayersThroughTheGroup) {
    CGameData data;
    data.SetFlagTable(MakeSmart<CFlagTable>());
    data.SetVarTable(MakeSmart<CVarTable>());
    CPartGroup& group = *data.GetPartGroup();
    // Borrowed, because the fixture owns the player and the group must not delete it.
    group.musicPlayer = borrow(&player);
    group.soundListPlayer = MakeSmart<CSoundListPlayer>();
    CGameVars& vars = *data.GetGameVars();
    player.Play(2);
    Take();
    vars.SetMusicVolume(50);
    // The percentage becomes hundredths of a decibel: 2000 * log10(50 / 100) is -602.06, giving
    // -602. The 75 below gives -249.88, cut to -249.
    EXPECT_EQ(Take(), "2v-602 ");
    vars.SetMusicOn(0);
    EXPECT_FALSE(player.IsEnabled());
    vars.SetMusicOn(1);
    // The first stop comes from switching the music off, whose log was not taken; the rest is the
    // restart, which keeps the volume set before.
    EXPECT_EQ(Take(), "2s 2s 2L 2v-602 2p ");
    vars.SetEffectVolume(75);
    EXPECT_EQ(group.soundListPlayer->m_volume, -249);
    vars.SetEffectsOn(0);
    EXPECT_FALSE(group.soundListPlayer->m_enabled);
    // Switching the effects on again must set each countdown to 0 and keep the number of entries.
    group.soundListPlayer->m_countdown.assign(3, 5);
    vars.SetEffectsOn(1);
    EXPECT_TRUE(group.soundListPlayer->m_enabled);
    EXPECT_EQ(group.soundListPlayer->m_countdown, (std::vector<int>{0, 0, 0}));
}

}  // namespace

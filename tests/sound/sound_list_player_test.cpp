// The sound list player's frame timing against recording fake sounds, and the
// loader's name rules.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/file_name_bounds.h"
#include "platform/file_system.h"
#include "sound/sound_list_player.h"

namespace {

// Records what is done to it; "plays" until the test ends it.
class RecordingSound : public CNullSound {
public:
    // Succeeds or fails by openResult and reads no file, so list entries need not exist on disk;
    // the name is kept to check what the loader resolved it to.
    int Open(const std::string& name) override {
        ++opens;
        opened = name;
        return openResult;
    }
    int Play() override {
        ++plays;
        playing = true;
        // A copy taken at the moment of starting: it shows that the volume was set before Play,
        // which the final volume alone could not tell.
        volumeAtPlay = volume;
        return 0;
    }
    int Stop() override {
        ++stops;
        playing = false;
        return 0;
    }
    bool IsPlay() override { return playing; }
    int SetLoopPlay(bool on) override {
        loop = on;
        ++loopCalls;
        return 0;
    }
    int SetVolume(int v) override {
        volume = v;
        return 0;
    }

    // volumeAtPlay starts at 1 while volume starts at 0, so a start at volume 0 still leaves a
    // mark.
    int opens = 0, plays = 0, stops = 0, loopCalls = 0, openResult = 0;
    int volume = 0, volumeAtPlay = 1;
    bool playing = false, loop = false;
    std::string opened;
};

// Hands out recording sounds and remembers them.
class RecordingFactory : public CSoundFactory {
public:
    // Both creators go through Make; the flag is added to midiMade as 0 or 1, which records the
    // kind of sound the loader asked for.
    smart_ptr<ISound> CreateWave() override { return Make(false); }
    smart_ptr<ISound> CreateMIDI() override { return Make(true); }
    smart_ptr<ISound> Make(bool midi) {
        auto* sound = new RecordingSound;
        // The raw pointer owns nothing. It stays usable while the returned smart_ptr, or a copy of
        // it, keeps the sound alive.
        made.push_back(sound);
        midiMade += midi;
        return smart_ptr<ISound>(sound, true);
    }
    std::vector<RecordingSound*> made;
    int midiMade = 0;
};

// The file's name holds the process's id: the tests run as processes of
// their own at once, and one rewriting a list another is reading would cut
// it short.
std::string WriteList(const std::string& leaf, const std::vector<std::string>& names) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-" + leaf;
    std::ofstream out(path, std::ios::binary);
    // The stream is closed on return, before the caller can use the path, so the list is complete
    // when it is read.
    for (const std::string& name : names) out << name << "\r\n";
    return platform::SystemPathFromHost(path);
}

// Gives the player a list of five entries, 0 to 3 waves and 4 a MIDI file with an upper-case
// ending. The player takes over the factory, and factory_ is a plain pointer for looking into it.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        factory_ = new RecordingFactory;
        // The factory goes in before an entry is made, so that the sounds are RecordingSounds, as
        // the cast in Sound requires.
        player_.SetFactory(smart_ptr<CSoundFactory>(factory_, true));
        EXPECT_EQ(player_.Set(WriteList("se.txt", {"se0.wav", "se1.wav", "se2.wav", "se3.wav", "bgm.MID"})), 0);
        player_.m_volume = -300;
    }
    // Asking for an entry makes it if need be. n must be an index of the list, because the result
    // of Get is dereferenced unchecked.
    RecordingSound& Sound(int n) { return static_cast<RecordingSound&>(*player_.Get(n).get()); }
    // Frame numbers (1-based) in which entry n started, over frames frames;
    // a playback ends after length frames.
    std::vector<int> Run(int n, int frames, int length) {
        std::vector<int> starts;
        RecordingSound& sound = Sound(n);
        // Counting from the plays so far leaves starts made before Run out of the result.
        int playedFor = 0, seen = sound.plays;
        for (int frame = 1; frame <= frames; ++frame) {
            // The end is set before OnMove, so the player sees the sound quiet in the same frame.
            // With length 2, a start in frame 1 counts 1 in frame 2 and ends in frame 3.
            if (sound.playing && ++playedFor >= length) {
                sound.playing = false;
                playedFor = 0;
            }
            player_.OnMove();
            if (sound.plays != seen) starts.push_back(frame);
            seen = sound.plays;
        }
        return starts;
    }

    RecordingFactory* factory_;
    CSoundListPlayer player_;
};

}  // namespace

// Play records a request and OnMove carries it out. The second request merges with the first, and
// the volume comes from the player's m_volume.
TEST_F(PlayerTest, RequestsInOneFrameGiveOneStartInTheNextStep) {
    player_.Play(3);
    player_.Play(3);
    EXPECT_EQ(Sound(3).plays, 0);
    player_.OnMove();
    EXPECT_EQ(Sound(3).plays, 1);
    EXPECT_EQ(Sound(3).volumeAtPlay, -300);
    EXPECT_FALSE(Sound(3).loop);
}

// The request made right after the start is dropped, not saved up: four more steps bring no second
// start. After them the entry takes a new request.
TEST_F(PlayerTest, AStartLocksTheEntryForTheStartDelay) {
    player_.Play(3);
    player_.OnMove();
    player_.Play(3);
    for (int i = 0; i < 4; ++i) player_.OnMove();
    EXPECT_EQ(Sound(3).plays, 1);
    player_.Play(3);
    player_.OnMove();
    EXPECT_EQ(Sound(3).plays, 2);
    EXPECT_EQ(Sound(0).plays, 0);  // other entries untouched
}

TEST_F(PlayerTest, DisabledPlaysNothingMutedFreezesAndStopAlwaysWorks) {
    player_.m_enabled = false;
    player_.Play(1);
    player_.PlayLoopIfStopped(1);
    player_.PlayRepeat(1, 2, 0);
    player_.OnMove();
    EXPECT_EQ(Sound(1).plays, 0);
    EXPECT_EQ(Sound(1).loopCalls, 0);
    // A zero countdown means the requests were dropped, so enabling the player later does not
    // start them.
    EXPECT_EQ(player_.m_countdown[1], 0);
    // Set by hand, since a disabled player would not start it.
    Sound(1).playing = true;
    player_.Stop(1);
    EXPECT_EQ(Sound(1).stops, 1);
    EXPECT_FALSE(Sound(1).playing);

    player_.m_enabled = true;
    player_.Play(2);
    player_.m_mute = true;
    // Ten steps are more than the countdown of 5, so a countdown that ran on under mute would have
    // reached zero here.
    for (int i = 0; i < 10; ++i) player_.OnMove();
    EXPECT_EQ(Sound(2).plays, 0);
    EXPECT_EQ(player_.m_countdown[2], 5);
    player_.m_mute = false;
    player_.OnMove();
    EXPECT_EQ(Sound(2).plays, 1);
}

TEST_F(PlayerTest, RepeatsStartAfterTheirPauses) {
    struct Case {
        int count, interval, length;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {3, 0, 2, {1, 3, 5}},  // back to back: the first step after each end
        {2, 2, 3, {3, 7}},     // (k + 1)-th quiet step, then the k-th after the end
        {0, 0, 1, {}},
    };
    // Traced for {2, 2, 3}: frames 1 and 2 are the pause and frame 3 starts. The playback ends in
    // frame 6, which is the first quiet step, and frame 7, the second, starts again. A count of 0
    // starts nothing. Twelve frames are enough for the cases to finish, hence the zero countdown
    // afterwards.
    for (const Case& c : cases) {
        player_.Stop(2);
        player_.PlayRepeat(2, c.count, c.interval);
        EXPECT_EQ(Run(2, 12, c.length), c.starts) << c.count << "," << c.interval;
        EXPECT_EQ(player_.m_countdown[2], 0);
    }
}

TEST_F(PlayerTest, ResetEndsARepeatButNotThePlayback) {
    // Three starts are asked for and one is made, so two are outstanding when the reset drops
    // them.
    player_.PlayRepeat(0, 3, 0);
    player_.OnMove();
    ASSERT_EQ(Sound(0).plays, 1);
    player_.ResetPlayState();
    EXPECT_TRUE(Sound(0).playing);
    EXPECT_EQ(Sound(0).stops, 0);
    Sound(0).playing = false;
    for (int i = 0; i < 5; ++i) player_.OnMove();
    EXPECT_EQ(Sound(0).plays, 1);
}

TEST_F(PlayerTest, LoopIfStoppedLeavesPlayingMusicAndStartPendingStartsNow) {
    // With the sound playing already, the call sets the loop flag but leaves no request behind for
    // the next OnMove.
    Sound(4).playing = true;
    player_.PlayLoopIfStopped(4);
    EXPECT_TRUE(Sound(4).loop);
    EXPECT_EQ(player_.m_countdown[4], 0);
    player_.OnMove();
    EXPECT_EQ(Sound(4).plays, 0);

    player_.Play(1);
    player_.PlayIfStopped(0);
    // Starts both requests without a frame step and clears their countdown, so the following
    // OnMove does not start entry 1 a second time.
    player_.StartPending();
    EXPECT_EQ(Sound(1).plays, 1);
    EXPECT_EQ(Sound(0).plays, 1);
    EXPECT_EQ(player_.m_countdown[1], 0);
    player_.OnMove();
    EXPECT_EQ(Sound(1).plays, 1);
    // Indices outside the list are ignored.
    player_.Play(5);
    player_.Play(-1);
    player_.Stop(99);
    player_.OnMove();
}

TEST_F(PlayerTest, EntriesAreMadeByKindAndOpenedOnce) {
    EXPECT_EQ(Sound(0).opens, 1);
    EXPECT_EQ(Sound(4).opens, 1);
    EXPECT_EQ(factory_->midiMade, 1);
    // Two sounds for a list of five: an entry is made when it is first asked for, and asking again
    // neither makes nor opens another.
    EXPECT_EQ(factory_->made.size(), 2u);
    CSoundLoader loader;
    loader.Set(WriteList("one.txt", {"a.wav"}));
    // This loader has no factory, so a valid index gives -2 and no sound; an index past its single
    // entry gives -1.
    EXPECT_EQ(loader.OnLoad(0), -2);
    EXPECT_FALSE(loader.Get(0));
    EXPECT_EQ(loader.OnLoad(1), -1);
    EXPECT_EQ(loader.OnRelease(1), -1);
}

TEST(SoundLoader, NamesLoseDotSlashAndFallBackToTheLastDataRoot) {
    const std::string base = ::testing::TempDir() + "loader-base/";
    platform::MakeDirectory(platform::SystemPathFromHost(base));
    platform::MakeDirectory(platform::SystemPathFromHost(base + "snd"));
    std::ofstream(base + "snd/here.wav") << "x";
    // The current folder and the search paths are shared by the whole process, so they are saved
    // here and put back at the end.
    const std::string oldBase = CFile::GetCurrentDir();
    const auto oldRoots = CFile::SearchPaths;
    CFile::SetCurrentDir(platform::SystemPathFromHost(base));
    // Two roots, to show that the last one is used. "./snd/se01.wav" loses its "./", is not found
    // under the base folder and gets "data\root\" in front; without roots the shortened name
    // stays.
    CFile::SearchPaths = MakeSmart<std::vector<std::string>>(std::initializer_list<std::string>{"first", "data\\root"});

    EXPECT_EQ(CSoundLoader::ResolveName("./snd/here.wav"), "snd/here.wav");
    EXPECT_EQ(CSoundLoader::ResolveName("/snd/here.wav"), "snd/here.wav");
    EXPECT_EQ(CSoundLoader::ResolveName("./snd/se01.wav"), "data\\root\\snd/se01.wav");
    CFile::SearchPaths = MakeSmart<std::vector<std::string>>();
    EXPECT_EQ(CSoundLoader::ResolveName("./snd/se01.wav"), "snd/se01.wav");

    auto* factory = new RecordingFactory;
    CSoundLoader loader;
    loader.SetFactory(smart_ptr<CSoundFactory>(factory, true));
    loader.Set(WriteList("two.txt", {"./snd/here.wav", "missing.wav"}));
    EXPECT_EQ(loader.Load(0), 0);
    EXPECT_EQ(factory->made.back()->opened, "snd/here.wav");

    CFile::SetCurrentDir(oldBase);
    CFile::SearchPaths = oldRoots;
}

// A list entry that leads out of the game folder is judged as written,
// before any file is looked at: the file it would reach is never opened, not
// even to see whether it is there (an open may have an effect: a named
// pipe's writer goes on), and the message quotes the name as the list has it.
TEST(SoundLoader, ANameThatLeavesTheGameFolderIsRefusedBeforeAnyFileIsOpened) {
    const std::string top = ::testing::TempDir() + std::to_string(::getpid()) + "-outside/";
    platform::MakeDirectory(platform::SystemPathFromHost(top + "game"));
    std::ofstream(top + "x.wav") << "RIFF";
    // Non-blocking, so that the read at the end returns at once when no event came. The watch is
    // added after x.wav has been written, so the test's own open is not counted.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (top + "x.wav").c_str(), IN_OPEN), 0);
    const std::string oldBase = CFile::GetCurrentDir();
    const auto oldRoots = CFile::SearchPaths;
    CFile::SearchPaths = MakeSmart<std::vector<std::string>>();

    auto* factory = new RecordingFactory;
    CSoundLoader loader;
    loader.SetFactory(smart_ptr<CSoundFactory>(factory, true));
    // The list lies outside the game folder, so it is set before reads are bound to that folder.
    loader.Set(WriteList("outside.txt", {"..\\..\\x.wav", "./../x.wav"}));
    CFile::SetCurrentDir(platform::SystemPathFromHost(top + "game"));
    BindReadsToGameFolder(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loader.Load(0), -3);
    EXPECT_EQ(loader.Load(1), -3);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // A name that only begins with a dot keeps it.
    EXPECT_EQ(CSoundLoader::ResolveName(".x.wav"), ".x.wav");
    // The shared state is put back before the ASSERT below, which would leave the test early.
    BindReadsToGameFolder(false);
    CFile::SetCurrentDir(oldBase);
    CFile::SearchPaths = oldRoots;

    char events[4096];
    // With no event queued, read gives -1; an open of the file would have left an event and a
    // positive byte count.
    EXPECT_LE(::read(watch, events, sizeof events), 0) << "the file outside was opened";
    ::close(watch);
    // The sounds are made before the name is judged, so two exist, but neither has been told to
    // open.
    ASSERT_EQ(factory->made.size(), 2u);
    EXPECT_EQ(factory->made[0]->opens + factory->made[1]->opens, 0);
    EXPECT_NE(said.find("\"..\\..\\x.wav\" is not read: its \"..\" climbs out of the game folder"), std::string::npos)
        << said;
    EXPECT_NE(said.find("\"./../x.wav\" is not read: "), std::string::npos) << said;
}

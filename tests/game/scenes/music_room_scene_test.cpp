// The music room driven frame by frame over a music list of fake tracks that
// the test ends at will: playing, pausing and resuming, stepping the shown
// track, continuous play, the slide show of seen CGs, the help rows, the
// ways out, and a room with no track heard.

#include "game/scenes/music_room_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/scenes/music_room_tables.h"
#include "game/shell/game_vars.h"
#include "game/shell/sound_player.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// A track that plays until the test ends it.
class FakeTrack : public CNullSound {
public:
    // All fakes write to one shared log, so it shows the order of calls across tracks and not just
    // within one.
    FakeTrack(int n, std::string* log) : n_(n), log_(log) {}
    // The call is logged before its outcome is decided, so a broken track still leaves a "p". It
    // then returns 1 and does not count as playing.
    int Play() override { return Note("p"), playing = !broken, broken ? 1 : 0; }
    int Stop() override { return Note("s"), playing = false, 0; }
    int Pause() override { return Note("z"), playing = false, 0; }
    int Replay() override { return Note("r"), playing = true, 0; }
    // No time passes in a fake: once started it plays until Stop, Pause or the rig's End clears
    // the flag.
    bool IsPlay() override { return playing; }
    bool playing = false;
    bool broken = false;  // its Play fails: the file does not play

private:
    // An entry is the track number, one letter and a space, so playing track 0 gives "0p ". The
    // letters are p for Play, s for Stop, z for Pause and r for Replay.
    void Note(const char* what) { *log_ += std::to_string(n_) + what + " "; }
    int n_;
    std::string* log_;
};

class TrackFactory : public CSoundFactory {
public:
    explicit TrackFactory(std::string* log) : log_(log) {}
    smart_ptr<ISound> CreateWave() override {
        // The number is the count of fakes made before this one, so numbers follow the order of
        // creation from 0.
        auto* track = new FakeTrack(static_cast<int>(tracks.size()), log_);
        tracks.push_back(track);
        return smart_ptr<ISound>(track, true);
    }
    // Plain pointers for the tests to reach into the fakes; they keep no track alive.
    std::vector<FakeTrack*> tracks;

private:
    std::string* log_;
};

class MusicRig : public ExtrasRig {
public:
    // Every heard flag is cleared before the given ones are set, so the list passed in is exactly
    // what the room finds heard, and an empty list means none.
    explicit MusicRig(BodyFrame& frame, std::initializer_list<int> heard) : ExtrasRig(frame) {
        for (int t = 0; t < kMusicTrackCount; ++t) Vars().SetFlag(1000 + t, 0);
        for (int t : heard) Vars().SetFlag(1000 + t, 1);
        std::string list;
        for (int t = 0; t < kMusicTrackCount; ++t) list += "snd/bgm" + std::to_string(t) + ".wav\r\n";
        folder.Put("cfg/bgm.txt", list);
        factory = new TrackFactory(&log);
        // The factory must be set before the tracks are loaded, since loading is what creates the
        // fakes. Loading in ascending order keeps track and fake numbers equal, which End and the
        // log rely on.
        music->SetFactory(smart_ptr<CSoundFactory>(factory, true));
        music->Set("cfg/bgm.txt");
        for (int t = 0; t < kMusicTrackCount; ++t) music->Load(t);  // track t is fake t
        // Whatever loading may have logged is dropped, so a test's first Take starts from the
        // scene's own calls.
        log.clear();
    }
    // Reading also empties the log, so each check sees only the calls made since the Take before
    // it.
    std::string Take() { return std::exchange(log, std::string()); }
    // Ends the track as if its file had run out. It writes nothing to the log, so a later "s" can
    // only come from a real Stop call.
    void End(int track) { factory->tracks.at(std::size_t(track))->playing = false; }
    // A click on row button i, then enough frames for the guard to pass.
    void Press(int i) {
        ClickRow(i);
        Settle();
    }

    std::string log;
    // Owned by the handle given to the music list; kept here only to reach its tracks.
    TrackFactory* factory = nullptr;
};

TEST(MusicRoomScene, PlayPauseResumeAndStop) {
    RunOnAppThread([](BodyFrame& frame) {
        MusicRig rig(frame, {0, 3, 7});
        CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
        ASSERT_NE(scene, nullptr);
        // The room opens on the first heard track, which is 0 here.
        EXPECT_EQ(scene->GetShownTrack(), 0);
        EXPECT_EQ(scene->GetHelpRow(), 8);
        EXPECT_FALSE(rig.help->IsVisible()) << "the room draws its own help line";
        rig.Frames(1);
        EXPECT_EQ(scene->GetHelpRow(), 9) << "the first move replaces the opening line";
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kMomentary, ButtonState::kLatching,
                                                          ButtonState::kMomentary, ButtonState::kMomentary,
                                                          ButtonState::kMomentary, ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), states[i]) << i;

        rig.HoverRow(0);
        EXPECT_EQ(scene->GetHelpRow(), 0);
        EXPECT_TRUE(rig.Armed(3));
        rig.ForgetSounds();
        // Row 0 plays, pauses and resumes in turn. Its picture shows what the next click will do,
        // so it is the pause picture while the track plays.
        rig.Press(0);
        EXPECT_EQ(rig.Take(), "0p ");
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kPlaying);
        EXPECT_EQ(rig.row->GetParamAt(0), CMusicRoomScene::kPausePicture);
        EXPECT_EQ(scene->GetHelpRow(), 1) << "while playing the play button explains the pause";
        // The line is laid out once, not again in every frame under the
        // pointer (the handle kept here keeps its address from being reused).
        const CPlane line = scene->GetTextPlane();
        rig.Frames(3);
        EXPECT_EQ(scene->GetTextPlane().get(), line.get());
        EXPECT_FALSE(rig.Armed(4)) << "the room's buttons play no choice sound";
        rig.Press(0);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kPaused);
        EXPECT_EQ(rig.row->GetParamAt(0), CMusicRoomScene::kPlayPicture);
        EXPECT_EQ(scene->GetHelpRow(), 2);
        EXPECT_EQ(rig.Take(), "0z ");
        rig.Press(0);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kPlaying);
        // Resuming calls Replay and not Play, so the track goes on from the pause instead of being
        // started afresh.
        EXPECT_EQ(rig.Take(), "0r ");
        rig.Press(2);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kStopped);
        EXPECT_EQ(rig.Take(), "0s ");
        EXPECT_EQ(scene->GetHelpRow(), 4);
        EXPECT_FALSE(rig.Returned());
    });
}

TEST(MusicRoomScene, StepsMoveTheShownTrackWhilePlayGoesOn) {
    RunOnAppThread([](BodyFrame& frame) {
        MusicRig rig(frame, {0, 3, 7});
        CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
        rig.Press(0);
        rig.Take();
        // Row 3 steps forward over heard tracks only: from 0 it passes 1 and 2 and lands on 3.
        rig.Press(3);
        EXPECT_EQ(scene->GetShownTrack(), 3);
        EXPECT_EQ(scene->GetPlayingTrack(), 0);
        EXPECT_EQ(rig.Take(), "") << "the playing track goes on";
        // The play picture is back although track 0 still sounds, because the shown track is no
        // longer the playing one and a click would start it.
        EXPECT_EQ(rig.row->GetParamAt(0), CMusicRoomScene::kPlayPicture);
        // With the selection moved, play starts the shown track.
        rig.Press(0);
        // The old track is stopped before the new one starts, so two never sound together.
        EXPECT_EQ(rig.Take(), "0s 3p ");
        EXPECT_EQ(scene->GetPlayingTrack(), 3);
        // Row 4 steps back: from 3 to 0, then round to 7.
        rig.Press(4);
        rig.Press(4);
        EXPECT_EQ(scene->GetShownTrack(), 7) << "back from 0 wraps to the last heard track";
        // A track that ends without continuous play stops the room.
        rig.End(3);
        rig.Frames(1);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kStopped);
        EXPECT_EQ(rig.row->GetParamAt(0), CMusicRoomScene::kPlayPicture);
    });
}

TEST(MusicRoomScene, ContinuousPlayGoesOnInTrackOrderAndWraps) {
    RunOnAppThread([](BodyFrame& frame) {
        MusicRig rig(frame, {0, 3, 7});
        CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
        rig.Press(1);
        EXPECT_TRUE(scene->IsContinuous());
        EXPECT_TRUE(rig.row->IsFlagAt(1)) << "the button stays down";
        rig.Press(0);
        // From track 0 the heard tracks follow as 3, 7, 0 and 3 again. The fourth step goes beyond
        // the wrap and shows that the round repeats.
        for (int next : {3, 7, 0, 3}) {
            rig.End(scene->GetPlayingTrack());
            // One frame is enough for the room to notice the end and start the next track.
            rig.Frames(1);
            EXPECT_EQ(scene->GetPlayingTrack(), next);
            EXPECT_EQ(scene->GetShownTrack(), next);
            EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kPlaying);
        }
        rig.Press(1);
        EXPECT_FALSE(scene->IsContinuous());
        EXPECT_FALSE(rig.row->IsFlagAt(1)) << "released when continuous play ends";
        // The loop left track 3 playing, so that is the one to end. With the button released
        // nothing follows it.
        rig.End(3);
        rig.Frames(1);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kStopped);
    });
}

// A track that never starts, because the music is switched off in the
// settings or its file does not play, ends at once; continuous play must not
// hand on from it, which would start another track in every frame.
TEST(MusicRoomScene, ContinuousPlayStopsOnATrackThatNeverStarted) {
    // The two cases fail at different points: with the music off the fake's Play is not reached,
    // while a broken file is asked to play and refuses.
    for (const bool musicOff : {true, false}) {
        RunOnAppThread([musicOff](BodyFrame& frame) {
            MusicRig rig(frame, {0, 3, 7});
            if (musicOff)
                rig.music->SetEnable(false);
            else
                rig.factory->tracks.at(0)->broken = true;
            CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
            rig.Press(1);
            ASSERT_TRUE(scene->IsContinuous());
            rig.Take();
            // ClickRow and not Press, whose settling frames would pass unchecked. The loop below
            // has to look at each frame after the click.
            rig.ClickRow(0);
            for (int f = 0; f < 20; ++f) {
                rig.harness.Frame();
                EXPECT_EQ(scene->GetShownTrack(), 0) << (musicOff ? "music off" : "broken file") << ", frame " << f;
            }
            EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kStopped);
            EXPECT_EQ(scene->GetPlayingTrack(), 0);
            EXPECT_EQ(rig.row->GetParamAt(0), CMusicRoomScene::kPlayPicture);
            // Track 0 stopped as the room stops, and no other track started.
            EXPECT_EQ(rig.Take(), musicOff ? "0s " : "0p 0s ");
        });
    }
}

TEST(MusicRoomScene, SlideShowChangesEveryThreeHundredFramesWhilePlaying) {
    RunOnAppThread([](BodyFrame& frame) {
        MusicRig rig(frame, {2});
        // Track 2's slide show has one seen CG.
        const std::string name = MusicPictureGroup(2)[1];
        // One seen CG is enough to replace the room picture once the track plays.
        rig.Vars().CheckCgSeen(name, true);
        CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
        EXPECT_EQ(scene->GetShownPictureFile(), kMusicRoomPicture);
        // ClickRow and not Press again: settling frames would shift the frame counts below.
        rig.ClickRow(0);
        EXPECT_EQ(scene->GetShownPictureFile(), "./res/bg/" + name + ".bmp");
        EXPECT_EQ(scene->GetFadeLevel(), 0);
        int changes = 0, frames = 0;
        // 650 frames take in the changes at 300 and 600 and stop well short of a third at 900.
        for (; frames < 650; ++frames) {
            rig.harness.Frame();
            // With a single seen CG each change picks the same file again, so the fade falling
            // back to 0 is the only sign of a change.
            if (scene->GetFadeLevel() == 0) ++changes;
            // The count starts at 0, so this is the 28th frame after the click. The fade has risen
            // by 9 a frame, 28 * 9 = 252, and the next step would be 261 but is held at 255.
            if (frames == 27) {
                EXPECT_EQ(scene->GetFadeLevel(), 252);
            }
            if (frames == 28) {
                EXPECT_EQ(scene->GetFadeLevel(), 255);
            }
        }
        EXPECT_EQ(changes, 2) << "one change at 300 frames from the start, one at 600";
        EXPECT_EQ(scene->GetShownPictureFile(), "./res/bg/" + name + ".bmp");
        // No change while paused.
        rig.Settle();
        rig.Press(0);
        ASSERT_EQ(scene->GetPlayState(), CMusicRoomScene::kPaused);
        // 400 frames are more than one full interval of 300, so a timer that kept running during
        // the pause would show up as a level below 255.
        for (int i = 0; i < 400; ++i) {
            rig.harness.Frame();
            ASSERT_EQ(scene->GetFadeLevel(), 255) << i;
        }
    });
}

TEST(MusicRoomScene, ExitGoesToTheTitleAndCancelToTheExtrasBothStoppingTheMusic) {
    for (bool cancel : {false, true}) {
        RunOnAppThread([&](BodyFrame& frame) {
            MusicRig rig(frame, {0});
            rig.Start<CMusicRoomScene>();
            rig.Press(0);
            rig.Take();
            if (cancel) {
                // The pointer leaves the row first, so the right click lands on no button.
                rig.Away();
                rig.RightClick();
            } else {
                rig.ClickRow(5);
            }
            ASSERT_TRUE(rig.Returned()) << (cancel ? "cancel" : "exit");
            // Both ways out stop the playing track once and start nothing else.
            EXPECT_EQ(rig.Take(), "0s ");
            // The second number of the answer is the scene that is routed to: 8 for the extras, 5
            // for the title.
            const int target = cancel ? 8 : 5;
            EXPECT_EQ(rig.Answer(), (Answer{22, target}));
            EXPECT_EQ(rig.harness.Routed(), target);
        });
    }
}

TEST(MusicRoomScene, NoTrackHeardDisablesPlayingAndStepping) {
    RunOnAppThread([](BodyFrame& frame) {
        MusicRig rig(frame, {});
        CMusicRoomScene* scene = rig.Start<CMusicRoomScene>();
        // Only stop and exit stay enabled, as neither needs a heard track.
        const ButtonState states[CButtonGroup::kCount] = {ButtonState::kDisabled,  ButtonState::kDisabled,
                                                          ButtonState::kMomentary, ButtonState::kDisabled,
                                                          ButtonState::kDisabled,  ButtonState::kMomentary};
        for (int i = 0; i < CButtonGroup::kCount; ++i) EXPECT_EQ(rig.RowState(i), states[i]) << i;
        // Clicks on disabled rows must not reach any track, so the log is still empty afterwards.
        rig.Press(0);
        rig.Press(3);
        rig.Press(4);
        EXPECT_EQ(scene->GetPlayState(), CMusicRoomScene::kStopped);
        EXPECT_EQ(rig.Take(), "");
        int w = 0, h = 0;
        // Even without a track to name, the text plane exists and measures at least 1 x 1.
        ASSERT_FALSE(scene->GetTextPlane().IsNull());
        ASSERT_EQ(scene->GetTextPlane()->GetSize(&w, &h), 0);
        EXPECT_GE(w, 1);
        EXPECT_GE(h, 1);
        // The exit still answers when there is nothing to play.
        rig.Press(5);
        EXPECT_EQ(rig.Answer(), (Answer{22, 5}));
    });
}

}  // namespace

// The staff roll driven frame by frame: the roll's length after a heroine's
// ending (her skit's last cue) or any other (music 1 and the fixed length),
// the ending flags and the epilogue offered once, the held button that
// speeds the roll and leaves at its end, the band fades as drawn, a
// damaged cue file whose length is bounded, and the roll not played again
// for a finished story continued on its last page.

#include "game/scenes/staff_roll_scene.h"

#include <gtest/gtest.h>

#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/shell/game_numbers.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/scenario_text_plane.h"
#include "game/shell/sound_player.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// Music that plays until stopped.
class Track : public CNullSound {
public:
    explicit Track(std::string* log) : log_(log) {}
    int Play() override { return *log_ += "p ", playing = true, 0; }
    int Stop() override { return *log_ += "s ", playing = false, 0; }
    bool IsPlay() override { return playing; }
    bool playing = false;

private:
    std::string* log_;
};
class TrackFactory : public CSoundFactory {
public:
    explicit TrackFactory(std::vector<std::string>* logs) : logs_(logs) {}
    smart_ptr<ISound> CreateWave() override {
        logs_->emplace_back();
        return MakeSmart<Track>(&logs_->back());
    }

private:
    std::vector<std::string>* logs_;
};

class RollRig : public ExtrasRig {
public:
    explicit RollRig(BodyFrame& frame) : ExtrasRig(frame) {
        logs.reserve(4);
        folder.Put("cfg/music.txt", "snd/m0.wav\r\nsnd/m1.wav\r\nsnd/m2.wav\r\n");
        music->SetFactory(MakeSmart<TrackFactory>(&logs));
        music->Set("cfg/music.txt");
        for (int n = 0; n < 3; ++n) music->Load(n);
        // Roll pictures 0 and 1: 100 wide, 40 and 60 rows.
        Picture("interface/stuffrol/s_roll000.bmp", 100, 40);
        Picture("interface/stuffrol/s_roll001.bmp", 100, 60);
        folder.Put("cfg/yukino_man.txt", "0 y_one\r\n90 y_two\r\n");
        // Heroine 1's skit lasts exactly as many frames as the roll has
        // pixels, so the scroll position is the frame count.
        folder.Put("cfg/suzuka_man.txt", "1666 s_end\r\n");
        folder.Put("cfg/misaki_man.txt", "2147483647 broken\r\n");
    }
    void Picture(const std::string& name, int w, int h) {
        const Bytes bmp = MakeBmp(w, h, std::vector<std::uint32_t>(std::size_t(w * h), 0x8080C0));
        folder.Put(name, std::string(bmp.begin(), bmp.end()));
    }
    // An engine in the part group, with a text object that lays out
    // without drawing; the epilogues are one-message scenarios, or missing.
    smart_ptr<CScenarioEngine> AddEngine(bool epilogues = true) {
        auto engine = MakeSmart<CScenarioEngine>();
        engine->SetTextObject(MakeSmart<CScenarioTextPlane>());
        harness.data.GetPartGroup()->engine = engine;
        for (int h = 1; h <= 4 && epilogues; ++h)
            folder.Put("scenario/kaitui" + std::to_string(h) + ".html", "<html><body>epilogue<HR></body></html>");
        return engine;
    }
    CStaffRollScene* StartAfter(int ending) {
        Vars().SetVar(83, ending);
        return Start<CStaffRollScene>();
    }
    // Frames until the scene asks to leave (or the limit); the count.
    int RunToReturn(int limit) {
        int frames = 0;
        while (!Returned() && frames < limit) {
            harness.Frame();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> logs;
};

TEST(StaffRollScene, OtherEndingsPlayMusicOneOverTheFixedRoll) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        CStaffRollScene* scene = rig.StartAfter(3);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetSteps(), 7140);
        EXPECT_EQ(rig.logs.at(1), "p ") << "music 1 plays once";
        EXPECT_EQ(rig.Vars().GetFlag(1502), 1);
        EXPECT_EQ(scene->GetEpilogue(), 0);
        EXPECT_FALSE(rig.row->IsVisible()) << "the shared parts are hidden";
        EXPECT_TRUE(rig.harness.data.GetPartGroup()->bandPart->IsVisible());
        rig.Frames(7139);
        EXPECT_LT(scene->GetScroll(), kRollScrollEnd);
        rig.Frames(1);
        EXPECT_EQ(scene->GetScroll(), kRollScrollEnd);
        rig.Frames(30);
        EXPECT_FALSE(rig.Returned()) << "the end waits for the held button";
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.harness.Frame();
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{30, 31}));
        EXPECT_EQ(rig.harness.Routed(), 31);
        EXPECT_EQ(rig.logs.at(1), "p s ");
    });
}

TEST(StaffRollScene, HeroineEndingSeenFirstLeadsToHerEpilogueOnce) {
    for (bool seenBefore : {false, true}) {
        RunOnAppThread([&](BodyFrame& frame) {
            RollRig rig(frame);
            smart_ptr<CScenarioEngine> engine = rig.AddEngine();
            rig.Vars().SetFlag(1505, seenBefore ? 1 : 0);
            rig.Vars().SetFlag(130, 1);
            CStaffRollScene* scene = rig.StartAfter(6);
            EXPECT_EQ(scene->GetSteps(), 120) << "her last cue at 90, and 30 frames";
            EXPECT_EQ(scene->GetCuePlayer()->GetLastCueTime(), 90);
            // Offered, the epilogue leaves the ending unmarked: the routing
            // marks it once the epilogue has been read to its end.
            EXPECT_EQ(rig.Vars().GetFlag(1505), seenBefore ? 1 : 0);
            EXPECT_EQ(scene->GetEpilogue(), seenBefore ? 0 : 2);
            EXPECT_EQ(rig.logs.at(1), "") << "no music under a skit";
            // Held from the start: five steps a frame, leaving in the frame
            // the end is reached.
            platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
            // 120 steps at five a frame: the end on frame 24, left in it
            // (the scene is gone once it returned).
            EXPECT_EQ(rig.RunToReturn(100), 24);
            EXPECT_EQ(rig.Answer(), (Answer{30, seenBefore ? 31 : 27}));
            EXPECT_EQ(rig.harness.Routed(), seenBefore ? 31 : 27);
            EXPECT_EQ(rig.Vars().GetFlag(130), seenBefore ? 1 : 0);
            // The epilogue runs in the engine, recording its history afresh.
            EXPECT_EQ(engine->GetScenarioFileName(), seenBefore ? "" : "./scenario/kaitui2.html");
            EXPECT_EQ(Probe(*engine).historySwitch, !seenBefore);
            EXPECT_TRUE(engine->GetChoiceHistory().empty());
        });
    }
}

// A story whose newest page is `page` of scenario/end.html, the page
// CONTINUE brought back (continued) or one read on to.
void EndedStory(RollRig& rig, CScenarioEngine& engine, int page, bool continued) {
    rig.folder.Put("scenario/end.html", "<html><body>one<HR>two<HR>three<HR></body></html>");
    auto state = [](int position) {
        CScenarioState s;
        s.SetName("./scenario/end.html");
        s.textPosition = position;
        s.bgNumber = -1;
        for (int i = 0; i < 3; ++i) s.charaId[i] = s.slotOrder[i] = -1;
        s.nameString = s.bgmNumber = -1;
        return s;
    };
    engine.SetHistory({MakeSmart<CScenarioState>(state(page))}, {});
    if (continued) engine.SetOnResumedPage(true);
}

TEST(StaffRollScene, AFinishedStoryContinuedOnItsLastPageIsNotRolledAgain) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        smart_ptr<CScenarioEngine> engine = rig.AddEngine();
        EndedStory(rig, *engine, 44, true);
        rig.Vars().SetFlag(flag::kResumeRollSeen, 1);
        CStaffRollScene* scene = rig.StartAfter(3);
        EXPECT_TRUE(scene->IsSeenBefore());
        EXPECT_EQ(rig.logs.at(1), "") << "no music for a roll not shown";
        rig.harness.Frame();
        ASSERT_TRUE(rig.Returned()) << "the save screen follows at once";
        EXPECT_EQ(rig.Answer(), (Answer{30, 31}));
        EXPECT_EQ(rig.Vars().GetFlag(1502), 1);
        EXPECT_EQ(rig.Vars().GetFlag(flag::kResumeRollSeen), 1) << "and so the next time";
    });
}

TEST(StaffRollScene, ARollIsShownUnlessSeenAfterTheResumePointsOwnPage) {
    struct Case {
        const char* what;
        int ending;
        bool continued;
        int seen;
    };
    const Case cases[] = {
        {"the story read to its end for the first time", 3, true, 0},
        {"the end reached from another page than the resume point's", 3, false, 1},
        // Her epilogue has not been read: the roll leads to it.
        {"a heroine's ending whose epilogue is still to come", 6, true, 1},
    };
    for (const Case& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            RollRig rig(frame);
            smart_ptr<CScenarioEngine> engine = rig.AddEngine();
            EndedStory(rig, *engine, 44, c.continued);
            rig.Vars().SetFlag(flag::kResumeRollSeen, c.seen);
            rig.Vars().SetFlag(1505, 0);
            CStaffRollScene* scene = rig.StartAfter(c.ending);
            EXPECT_FALSE(scene->IsSeenBefore()) << c.what;
            rig.Frames(10);
            EXPECT_FALSE(rig.Returned()) << c.what << ": the roll runs";
            // Seen to its end, a roll that leads to the save screen is
            // marked seen after the resume point's page.
            platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
            rig.RunToReturn(2000);
            ASSERT_TRUE(rig.Returned()) << c.what;
            const bool toEpilogue = c.ending == 6;
            EXPECT_EQ(rig.Answer(), (Answer{30, toEpilogue ? 27 : 31})) << c.what;
            EXPECT_EQ(rig.Vars().GetFlag(flag::kResumeRollSeen), toEpilogue ? c.seen : 1) << c.what;
        });
    }
}

TEST(StaffRollScene, AnEpilogueThatCannotBeReadMarksTheEndingAtOnce) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        smart_ptr<CScenarioEngine> engine = rig.AddEngine(false);
        rig.Vars().SetFlag(1505, 0);
        CStaffRollScene* scene = rig.StartAfter(6);
        EXPECT_EQ(scene->GetEpilogue(), 2);
        EXPECT_EQ(rig.Vars().GetFlag(1505), 0);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        rig.RunToReturn(100);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Vars().GetFlag(1505), 1) << "nothing is left to offer";
    });
}

TEST(StaffRollScene, AnEndingOutsideTheTableMarksNothing) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        for (int i = 1499; i < 1520; ++i) rig.Vars().SetFlag(i, 0);
        CStaffRollScene* scene = rig.StartAfter(0);
        EXPECT_EQ(scene->GetSteps(), 7140);
        for (int i = 1499; i < 1520; ++i) EXPECT_EQ(rig.Vars().GetFlag(i), 0) << i;
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        EXPECT_EQ(rig.RunToReturn(2000), 1428);
        EXPECT_EQ(rig.Answer(), (Answer{30, 31}));
    });
}

TEST(StaffRollScene, ADamagedCueTimeGivesABoundedRoll) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        CStaffRollScene* scene = rig.StartAfter(10);
        EXPECT_EQ(scene->GetSteps(), kRollMaxDuration + 30);
        rig.Frames(3);
        EXPECT_GT(scene->GetScroll(), -1);
        EXPECT_LT(scene->GetScroll(), 10);
    });
}

TEST(StaffRollScene, PicturesAreCopiedInTheMiddleAndFadedRowByRowInTheBands) {
    RunOnAppThread([](BodyFrame& frame) {
        RollRig rig(frame);
        CStaffRollScene* scene = rig.StartAfter(1);  // one pixel a frame
        ASSERT_EQ(scene->GetSteps(), kRollScrollEnd);
        rig.Frames(100);
        ASSERT_EQ(scene->GetScroll(), 100);
        RecordingSurface* surface = nullptr;
        CPlane target = RecordingPlane(surface);
        scene->OnDraw(&target);
        const CSurfaceInfo* p0 = scene->GetRollPicture(0)->GetSurfaceInfo();
        const CSurfaceInfo* p1 = scene->GetRollPicture(1)->GetSurfaceInfo();
        std::vector<RecordingSurface::Call> roll0, roll1;
        for (const auto& call : surface->calls) {
            if (call.source == p0) roll0.push_back(call);
            if (call.source == p1) roll1.push_back(call);
        }
        // Picture 0 at rows 268..307: one plain copy, centred.
        ASSERT_EQ(roll0.size(), 1u);
        EXPECT_EQ(roll0[0].op, 0u);
        EXPECT_EQ(roll0[0].rect.left, 270);
        EXPECT_EQ(roll0[0].rect.top, 268);
        // Picture 1 at rows 316..375: rows 316..335 plain, then 336..367
        // faded one row each, from level 248 down to 0.
        ASSERT_EQ(roll1.size(), 1u + 32u);
        EXPECT_EQ(roll1[0].op, 0u);
        EXPECT_EQ(roll1[0].rect.top, 316);
        for (int r = 336; r < 368; ++r) {
            const auto& call = roll1[std::size_t(r - 335)];
            EXPECT_EQ(call.op, 13u);
            EXPECT_EQ(call.rect.top, r);
            EXPECT_EQ(call.value, std::uint32_t(8 * (367 - r))) << r;
        }
    });
}

}  // namespace

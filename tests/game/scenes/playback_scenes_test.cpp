// The recollection and album replays on the scenario engine: the scenario
// each flag starts, the replay mode, the flags and variables each scene
// touches, the one captured state in the history, the answer once the
// engine stops, and choice flags that name no entry.

#include "game/scenes/playback_scenes.h"

#include <gtest/gtest.h>

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/adv_mode_factory.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "game/shell/playback_names.h"
#include "game/shell/scenario_text_plane.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/extras_rig.h"

namespace {

using Answer = std::vector<std::int32_t>;

// Puts a scenario engine behind the extras rig. The engine shares the harness's game variables and
// hangs on its part group, so what a replay scene does to the engine or the flags shows directly
// in the tests.
class PlaybackRig : public ExtrasRig {
public:
    // The base must be built first because the engine takes its variables from the harness. The
    // mode control is planted through the probe before GetModeControl is used to give it a
    // factory. That factory gets a plain pointer to the engine, which the rig's own smart pointer
    // keeps alive.
    explicit PlaybackRig(BodyFrame& frame) : ExtrasRig(frame), engine(MakeSmart<CScenarioEngine>()) {
        engine->SetTextObject(MakeSmart<CScenarioTextPlane>());
        engine->SetGameVars(harness.data.GetGameVars());
        Probe(*engine).modeControl = MakeSmart<CAdvModeControl>();
        engine->GetModeControl()->SetSceneFactory(MakeSmart<CAdvModeFactory>(engine.get()));
        harness.data.GetPartGroup()->engine = engine;
        // Only these two replays have a scenario file. The substr(2) cuts the leading "./", so
        // "./scenario/kai_suzuka_14.html" is stored in the folder as
        // "scenario/kai_suzuka_14.html".
        for (const char* name : {"kai_suzuka_14", "al_miy_08"})
            folder.Put(ReplayScenarioPath(name).substr(2), "<html><body>replay<HR>again<HR></body></html>");
    }
    smart_ptr<CScenarioEngine> engine;
};

TEST(PlaybackScenes, RecollectionThirteenReplaysItsScenarioAndGoesBackWhenTheEngineStops) {
    RunOnAppThread([](BodyFrame& frame) {
        PlaybackRig rig(frame);
        // Flag 133 carries the chosen recollection, counted from 0, so 13 leads to the scenario
        // numbered 14.
        rig.Vars().SetFlag(133, 13);
        // A value other than 0, so that the reset by the replay can be seen below.
        rig.Vars().SetVar(5, 9);
        CRecollectionScene* scene = rig.Start<CRecollectionScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->IsPlaying());
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "./scenario/kai_suzuka_14.html");
        // Flag 126 tells the two kinds of replay apart: 20 for a recollection, 21 for an album
        // episode.
        EXPECT_EQ(rig.Vars().GetFlag(126), 20);
        EXPECT_EQ(rig.Vars().GetFlag(2), 9);
        EXPECT_EQ(rig.Vars().GetVar(5), 0) << "the variables are reset for the replay";
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 1u);
        EXPECT_TRUE(rig.engine->GetChoiceHistory().empty());
        EXPECT_TRUE(Probe(*rig.engine).historySwitch);
        EXPECT_EQ(rig.row->GetParamAt(3), 56);
        EXPECT_EQ(rig.RowState(3), ButtonState::kLatching);
        EXPECT_FALSE(rig.title->IsVisible());
        // While the engine runs, the scene must stay; several frames show that it does not answer
        // early.
        rig.Frames(5);
        EXPECT_EQ(rig.engine->GetModeControl()->GetModeNo(), mode::kReplayReading) << "the engine runs the replay mode";
        EXPECT_FALSE(rig.Returned());
        // Stopping the engine through the probe stands for the end of the scenario. One frame is
        // enough for the scene to notice it and answer, and the second number of the answer is the
        // scene that the routing opens.
        Probe(*rig.engine).stopped = true;
        rig.Frames(1);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{21, 15}));
        EXPECT_EQ(rig.harness.Routed(), 15);
    });
}

TEST(PlaybackScenes, AlbumThirtySevenPlaysHeroineFoursEighthEpisodeAndKeepsTheVariables) {
    RunOnAppThread([](BodyFrame& frame) {
        PlaybackRig rig(frame);
        // Ten indexes belong to each heroine: 37 / 10 = 3 is the fourth heroine and 37 % 10 + 1 =
        // 8 her eighth episode, hence al_miy_08.
        rig.Vars().SetFlag(134, 37);
        // Cleared beforehand, since a recollection would leave 9 here and the album must not.
        rig.Vars().SetFlag(2, 0);
        rig.Vars().SetVar(5, 9);
        CAlbumScene* scene = rig.Start<CAlbumScene>();
        ASSERT_TRUE(scene->IsPlaying());
        EXPECT_EQ(rig.engine->GetScenarioFileName(), "./scenario/al_miy_08.html");
        EXPECT_EQ(rig.Vars().GetFlag(126), 21);
        EXPECT_EQ(rig.Vars().GetFlag(2), 0);
        EXPECT_EQ(rig.Vars().GetVar(5), 9);
        EXPECT_EQ(rig.engine->GetStateHistory().size(), 1u);
        EXPECT_TRUE(Probe(*rig.engine).historySwitch);
        rig.Frames(1);
        EXPECT_EQ(rig.engine->GetModeControl()->GetModeNo(), mode::kReplayReading);
        Probe(*rig.engine).stopped = true;
        rig.Frames(1);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Answer(), (Answer{21, 16}));
        EXPECT_EQ(rig.harness.Routed(), 16);
    });
}

TEST(PlaybackScenes, AFlagThatNamesNoEntryStartsNothingAndGoesBack) {
    const struct {
        bool album;
        // The bad values sit below 0, just past the last entry (40 for recollections, 37 for the
        // album) and far beyond it.
        int flag;
    } cases[] = {{false, 41}, {false, -1}, {false, 1000}, {true, 38}, {true, 18 + 20}, {true, -5}};
    for (const auto& c : cases) {
        RunOnAppThread([&](BodyFrame& frame) {
            PlaybackRig rig(frame);
            rig.Vars().SetFlag(c.album ? 134 : 133, c.flag);
            // The two scene pointers have no common type of their own, so both branches are cast
            // to the base class for the conditional to compile.
            CPlaybackScene* scene = c.album ? static_cast<CPlaybackScene*>(rig.Start<CAlbumScene>())
                                            : static_cast<CPlaybackScene*>(rig.Start<CRecollectionScene>());
            EXPECT_FALSE(scene->IsPlaying()) << c.flag;
            EXPECT_EQ(rig.engine->GetScenarioFileName(), "") << "no scenario is started";
            // The answer is already in the mailbox before any frame has run; the return itself is
            // checked after one frame.
            EXPECT_EQ(rig.Answer(), (Answer{21, c.album ? 16 : 15}));
            rig.Frames(1);
            EXPECT_TRUE(rig.Returned());
        });
    }
}

TEST(PlaybackScenes, LeavingTheReplayModeTakesTheSceneBackToItsSelectScreen) {
    RunOnAppThread([](BodyFrame& frame) {
        PlaybackRig rig(frame);
        // The engine needs the harness's own mouse and keys here, because the replay mode has to
        // see the Esc press that the rig sends through the headless devices.
        rig.engine->SetMouse(rig.harness.GameMain().GetMouse());
        rig.engine->SetKey(rig.harness.GameMain().GetKeyInput());
        rig.Vars().SetFlag(133, 13);
        rig.Start<CRecollectionScene>();
        rig.Frames(3);
        // Without a running mode the Esc below would test nothing, so the test stops here if there
        // is none.
        ASSERT_NE(rig.engine->GetModeControl()->GetMode().get(), nullptr) << "the replay mode runs";
        EXPECT_FALSE(rig.Returned());
        rig.Escape();  // the replay mode's cancel stops the engine
        rig.Frames(1);
        ASSERT_TRUE(rig.Returned());
        EXPECT_EQ(rig.Vars().GetFlag(122), 1);
        EXPECT_EQ(rig.Answer(), (Answer{21, 15}));
    });
}

}  // namespace

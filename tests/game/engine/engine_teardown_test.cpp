// The engine goes member by member in the reverse of their order: the modes
// first, while every object the engine holds still lives, since a mode's
// teardown may still reach them through the engine (the window-hidden mode
// gives back a game flag through the game variables).

#include <gtest/gtest.h>

#include "frame/scene.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode.h"
#include "game/menus/adv_mode_control.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/part_group.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"

namespace {

// What a mode found of its engine as it went.
struct Seen {
    bool gone = false;
    bool vars = false;
    bool text = false;
    bool partGroup = false;
    bool backLog = false;
    int flag = -1;
};

class WatchingMode : public CAdvMode {
public:
    explicit WatchingMode(Seen& seen) : seen_(seen) {}
    ~WatchingMode() override {
        seen_.gone = true;
        const smart_ptr<CGameVars> vars = engine->GetGameVars();
        seen_.vars = static_cast<bool>(vars);
        if (vars) seen_.flag = vars->GetFlag(flag::kWholePictureArea);
        seen_.text = static_cast<bool>(engine->GetTextObject());
        seen_.partGroup = static_cast<bool>(engine->GetPartGroup());
        seen_.backLog = static_cast<bool>(engine->GetBackLog());
    }

private:
    Seen& seen_;
};

class WatchingFactory : public ISceneFactory {
public:
    WatchingFactory(CScenarioEngine& engine, Seen& seen) : engine_(engine), seen_(seen) {}
    smart_ptr<IScene> CreateScene(int) override {
        auto* mode = new WatchingMode(seen_);
        mode->SetEngine(&engine_);
        return smart_ptr<IScene>(mode, true);
    }

private:
    CScenarioEngine& engine_;
    Seen& seen_;
};

TEST(EngineTeardown, TheModesGoWhileWhatTheEngineHoldsLives) {
    BoundScreen bound;
    CGameData data;
    data.SetFlagTable(MakeSmart<CFlagTable>());
    data.SetVarTable(MakeSmart<CVarTable>());
    data.GetGameVars()->SetFlag(flag::kWholePictureArea, 1);
    Seen seen;
    {
        CScenarioEngine engine;
        // The engine holds the only handles of its variables, text and parts.
        engine.SetGameVars(MakeSmart<CGameVars>(&data));
        engine.SetTextObject(MakeSmart<RecordingText>());
        engine.SetPartGroup(MakeSmart<CPartGroup>());
        Probe(engine).modeControl = MakeSmart<CAdvModeControl>();
        engine.GetModeControl()->SetSceneFactory(MakeSmart<WatchingFactory>(engine, seen));
        engine.GetModeControl()->JumpScene(0);
        engine.GetModeControl()->OnMove(nullptr);
        ASSERT_FALSE(engine.GetModeControl()->IsEnd()) << "the mode runs";
    }
    ASSERT_TRUE(seen.gone);
    EXPECT_TRUE(seen.vars) << "the game variables outlive the modes";
    EXPECT_EQ(seen.flag, 1);
    EXPECT_TRUE(seen.text) << "the message text outlives the modes";
    EXPECT_TRUE(seen.partGroup) << "the part group outlives the modes";
    EXPECT_TRUE(seen.backLog) << "the backlog outlives the modes";
}

}  // namespace

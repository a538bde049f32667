#pragma once
// The story parts rig with a scenario engine in the part group, over the
// rig's game variables, whose mode stack holds two modes that were pushed
// but never made (so emptying the stack calls nothing), and the first
// scenario file of a new story in the scratch folder.

#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/adv_mode_factory.h"
#include "game/shell/part_group.h"
#include "game/shell/scenario_text_plane.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/scenes/story_parts_rig.h"

class StoryEngineRig : public StoryPartsRig {
public:
    explicit StoryEngineRig(BodyFrame& frame, const Options& options = Options())
        : StoryPartsRig(frame, options), engine(MakeSmart<CScenarioEngine>()) {
        engine->SetTextObject(MakeSmart<CScenarioTextPlane>());
        engine->SetGameVars(harness.data.GetGameVars());
        Probe(*engine).modeControl = MakeSmart<CAdvModeControl>();
        engine->GetModeControl()->SetSceneFactory(MakeSmart<CAdvModeFactory>(engine.get()));
        engine->GetModeControl()->PushScene(1);
        engine->GetModeControl()->PushScene(2);
        harness.data.GetPartGroup()->engine = engine;
        folder.Put("scenario/1-02.html", "<html><body>first<HR>second<HR></body></html>");
    }

    bool ModesEmpty() { return engine->GetModeControl()->IsEnd(); }

    smart_ptr<CScenarioEngine> engine;
};

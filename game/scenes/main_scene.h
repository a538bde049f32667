#pragma once
// Scene 27, where the story is read. The scene drives the shared scenario
// engine once a frame (its mode stack does the reading, saving, loading and
// the rest), starts the story when a new one was set up (flag::kNewStory),
// opens the settings scene when a mode asks for it (flag::kSettingsRequest), and
// answers {27, story broken off, session mark not 1} once the engine has stopped.
//
// The settings scene is called keeping this scene alive: it comes back with
// the engine's story where it was, and a settings request is caught in the
// move step, so a frame whose drawing is skipped does not lose it.

#include "frame/smart_ptr.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"

class CScenarioEngine;

class CMainScene : public CScene {
public:
    static constexpr int kSceneNo = 27;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnComeBack(int sceneNo) override;

private:
    // The window and the running-scene mark, on entry and on coming back.
    void PrepareWindow();

    smart_ptr<CScenarioEngine> m_engine;
    bool m_answered = false;
};

#pragma once
// Scenes 20 and 21: replay one recollection or one album episode. Each
// starts the entry's own scenario in the engine under the replay mode and
// then hands every frame to the engine; when the engine stops, the scene
// goes back to its select screen. Neither draws or reads input itself. A
// choice flag that names no entry starts nothing: the scene goes back at
// once.

#include "game/shell/scene_base.h"
#include "game/shell/scene_numbers.h"

class CScenarioEngine;

class CPlaybackScene : public CScene {
public:
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // Whether a scenario was started (false once the scene went straight back).
    bool IsPlaying() const { return m_playing; }

protected:
    // The side row of both scenes, the title hidden.
    void OpenPlayback();
    // The engine in the replay mode.
    CScenarioEngine* EnterReplayMode(int sceneNo);
    // Empties both of the engine's state lists.
    static void ClearHistory(CScenarioEngine& engine);
    // The answer that returns to the select screen: {21, selectScene}.
    void GoBack();

    scene::SceneNo m_selectScene = scene::kSample;
    bool m_playing = false;
};

class CRecollectionScene : public CPlaybackScene {
public:
    static constexpr int kSceneNo = 20;
    void OnInit() override;
};

class CAlbumScene : public CPlaybackScene {
public:
    static constexpr int kSceneNo = 21;
    void OnInit() override;
};

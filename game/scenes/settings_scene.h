#pragma once
// Scene 25: the settings screen as a scene of its own, from the title or
// called from the main scene. It answers {25, 5} when the player closes the
// screen: the title when it came from there; the main scene that called it
// gets its turn back without reading the answer.

#include <memory>

#include "game/shell/scene_base.h"

class CSettingsScreen;

class CSettingsScene : public CScene {
public:
    static constexpr int kSceneNo = 25;

    CSettingsScene();
    ~CSettingsScene() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    CSettingsScreen* GetScreen() const { return m_screen.get(); }

private:
    std::unique_ptr<CSettingsScreen> m_screen;
};

#pragma once
// Scene 35: a development menu listing thirty scenes, each under a key of the
// numeric keypad or a letter. The keyboard is read raw by key code, so the
// keys work whatever the virtual-key bindings are. Pushing a key answers
// {35, scene} and the startup scene opens that scene.

#include <array>
#include <cstdint>

#include "game/shell/scene_base.h"
#include "graphics/plane.h"

struct SceneNameRow {
    std::int32_t sceneNo;
    const char* name;
};
struct SceneKeyRow {
    const char* label;
    std::int32_t keyCode;
};

constexpr int kSceneTestMenuRows = 30;
// Thirty rows, then the end row {kQuitScene, "ダミー"}, which the menu
// neither lists nor reads a key for.
extern const std::array<SceneNameRow, kSceneTestMenuRows + 1> SceneNameTable;
// Row i is the key of row i of SceneNameTable.
extern const std::array<SceneKeyRow, kSceneTestMenuRows> SceneKeyTable;

class CSceneTestMenuScene : public CScene {
public:
    static constexpr int kSceneNo = 35;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;

    // The menu text, Shift-JIS, as it is rendered.
    static std::string MenuText();

private:
    CPlane m_textPlane{smart_ptr<CSurface>()};
};

#include "game/scenes/scene_table.h"

#include "game/scenes/logo_scene.h"
#include "game/scenes/sample_scene.h"
#include "game/scenes/scene_test_menu_scene.h"
#include "game/scenes/talk_test_scene.h"
#include "game/scenes/warning_scene.h"
#include "game/shell/scene_factory.h"

void RegisterGameScenes() {
    // One line per built scene, in scene-number order.
    CSceneFactory::Register(CSampleScene::kSceneNo, [] { return new CSampleScene; });
    CSceneFactory::Register(CTitleLogoScene::kSceneNo, [] { return new CTitleLogoScene; });
    CSceneFactory::Register(CWarningScene::kSceneNo, [] { return new CWarningScene; });
    CSceneFactory::Register(CSceneTestMenuScene::kSceneNo, [] { return new CSceneTestMenuScene; });
    CSceneFactory::Register(CTalkTestScene::kSceneNo, [] { return new CTalkTestScene; });
}

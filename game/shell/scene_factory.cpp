/*
 * Keeps one table of makers for the whole program and builds scenes from it by number.
 */
#include "game/shell/scene_factory.h"

#include <array>

#include "game/shell/placeholder_scene.h"
#include "game/shell/scene_base.h"

namespace {

std::array<CSceneFactory::Maker, kSceneCount>& Makers() {
    // Built on the first call, so a registration that runs during static initialisation finds the
    // table ready.
    static std::array<CSceneFactory::Maker, kSceneCount> makers;
    return makers;
}

}  // namespace

void CSceneFactory::Register(int sceneNo, Maker maker) {
    // A number out of range is ignored, and a second registration replaces the first.
    if (sceneNo >= 0 && sceneNo < kSceneCount) Makers()[sceneNo] = std::move(maker);
}

smart_ptr<IScene> CSceneFactory::CreateScene(int sceneNo) {
    if (sceneNo < 0 || sceneNo >= kSceneCount) return smart_ptr<IScene>();
    const Maker& maker = Makers()[sceneNo];
    CScene* scene = maker ? maker() : new CPlaceholderScene(sceneNo);
    if (!scene) return smart_ptr<IScene>();
    scene->SetGameMain(gameMain_);
    smart_ptr<IScene> handle;
    handle.Add(static_cast<IScene*>(scene));
    return handle;
}

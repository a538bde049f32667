/*
 * Ends a scene by writing its answer as int32 values and asking the scene's control to return. The
 * answer goes either into the scene's own creation message or into a new one handed to the scene
 * factory. Both routes test what they need before they change anything, so false means that no
 * return was requested.
 */
#include "game/shell/scene_answer.h"

#include "frame/scene_control.h"
#include "game/shell/game_vars.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_factory.h"

namespace {

void WriteValues(CSerialize& message, std::initializer_list<std::int32_t> values) {
    SceneAnswer answer(message);
    for (std::int32_t v : values) answer.Int(v);
}

}  // namespace

bool ReturnWithoutAnswer(CScene& scene) {
    smart_ptr<CSceneControl> control = scene.GetOwner();
    if (control.IsNull()) return false;
    control->ReturnScene();
    return true;
}

bool AnswerAndReturn(CScene& scene, std::initializer_list<std::int32_t> values) {
    smart_ptr<CSerialize> message = scene.GetCreationMessage();
    // The owner is tested before the write too, or the message would be overwritten with no return
    // to follow.
    if (message.IsNull() || scene.GetOwner().IsNull()) return false;
    WriteValues(*message, values);
    return ReturnWithoutAnswer(scene);
}

bool AnswerAndReturn(CScene& scene, const SceneRequest& request) {
    // Number() matters here: with plain ints the braces match the int32 list overload, while a
    // SceneNo would select this function again. Sender 5 asking for kLoad with value 0 gives {5,
    // 11, 0}.
    if (request.value) return AnswerAndReturn(scene, {request.sender, scene::Number(request.next), *request.value});
    return AnswerAndReturn(scene, {request.sender, scene::Number(request.next)});
}

bool PostMessageAndReturn(CScene& scene, smart_ptr<CSerialize> message) {
    smart_ptr<CSceneControl> control = scene.GetOwner();
    if (control.IsNull()) return false;
    smart_ptr<ISceneFactory> factory = control->GetSceneFactory();
    // The cast gives null for an empty handle as well as for another kind of factory.
    auto* sceneFactory = dynamic_cast<CSceneFactory*>(factory.get());
    if (!sceneFactory) return false;
    sceneFactory->SetMessage(message);
    control->ReturnScene();
    return true;
}

bool PostAnswerAndReturn(CScene& scene, std::initializer_list<std::int32_t> values) {
    smart_ptr<CSerialize> message;
    message = MakeSmart<CSerialize>();
    WriteValues(*message, values);
    return PostMessageAndReturn(scene, message);
}

void MarkRunningScene(CScene& scene, int sceneNo) {
    if (CGameVars* vars = scene.GetGameVars()) vars->SetRunningScene(sceneNo);
}

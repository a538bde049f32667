/*
 * Connects a scene to the shared objects that the factory's current message names, and drops its
 * handles at the end.
 */
#include "game/shell/scene_base.h"

#include "frame/scene_control.h"
#include "game/shell/object_refs.h"
#include "game/shell/scene_factory.h"

CScene::~CScene() {
    creationMessage.Release();
    owner.Release();
}

void CScene::TakeCreationMessage() {
    smart_ptr<ISceneFactory> factory = owner->GetSceneFactory();
    auto* sceneFactory = dynamic_cast<CSceneFactory*>(factory.get());
    if (!sceneFactory) throw CNullPointerException();
    smart_ptr<CSerialize> message = sceneFactory->GetMessage();
    CSerialize& stream = *message;  // an empty message raises here
    stream.SetStoring(false);
    std::int32_t sceneNo = 0, partGroupRef = 0, gameVarsRef = 0;
    // The fields are read in stored order, so the scene number must be taken to reach the two
    // references.
    stream.Serialize(sceneNo).Serialize(partGroupRef).Serialize(gameVarsRef);
    partGroup = CObjectRefs::FindAs<CPartGroup>(partGroupRef);
    gameVars = CObjectRefs::FindAs<CGameVars>(gameVarsRef);
    // Set last, so a throw above leaves the member as it was.
    creationMessage = message;
}

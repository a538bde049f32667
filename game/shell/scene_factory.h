#pragma once
// CSceneFactory: makes the game's 38 scenes by number and carries the current
// message, the creation message of the scene about to be made.

#include <functional>

#include "frame/scene.h"
#include "frame/serialize.h"
#include "frame/smart_ptr.h"

class CGameMain;
class CScene;

constexpr int kSceneCount = 38;

class CSceneFactory : public ISceneFactory {
public:
    explicit CSceneFactory(CGameMain* gameMain) : gameMain_(gameMain) {}

    // A new scene for 0..37 with both game-main pointers set; empty otherwise.
    smart_ptr<IScene> CreateScene(int sceneNo) override;

    smart_ptr<CSerialize> GetMessage() const { return message_; }
    void SetMessage(smart_ptr<CSerialize> message) { message_ = message; }

    // The scenes are registered by number as they are built; a number with no
    // registered maker gets the placeholder scene.
    using Maker = std::function<CScene*()>;
    static void Register(int sceneNo, Maker maker);

private:
    CGameMain* gameMain_;
    smart_ptr<CSerialize> message_;
};

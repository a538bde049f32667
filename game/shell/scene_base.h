#pragma once
// CScene: the base of every screen of the game. It knows the scene control
// that runs it, the game-main object, and, from its creation message, the
// shared part group and game-variable accessor.

#include "frame/scene.h"
#include "frame/serialize.h"
#include "frame/smart_ptr.h"

class CGameMain;
class CGameVars;
class CPartGroup;

// What scenes and the main-screen modes have in common: the game-main object.
class CTaskBase {
public:
    virtual ~CTaskBase() = default;

    CGameMain* GetGameMain() const { return gameMain; }
    void SetGameMain(CGameMain* main) {
        gameMain = main;
        gameMain2 = main;
    }

protected:
    CGameMain* gameMain = nullptr;
    CGameMain* gameMain2 = nullptr;
};

class CScene : public IScene, public CTaskBase {
public:
    CScene() = default;
    // Releases the creation message, then the owner handle.
    ~CScene() override;

    void OnDraw(CPlane*) override {}
    void OnMove(CPlane*) override {}
    void OnInit() override {}
    void OnComeBack(int) override {}
    // Every scene's OnInit calls this first: it takes the factory's current
    // message as the creation message and reads the part group and the
    // game vars it names. An empty owner or message raises CNullPointerException.
    void TakeCreationMessage() override;

    smart_ptr<CSerialize> GetCreationMessage() const { return creationMessage; }
    CPartGroup* GetPartGroup() const { return partGroup; }
    CGameVars* GetGameVars() const { return gameVars; }

protected:
    CPartGroup* partGroup = nullptr;
    CGameVars* gameVars = nullptr;
    smart_ptr<CSerialize> creationMessage;
};

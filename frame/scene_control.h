#pragma once
// CSceneControl runs the numbered scenes of the game: the scene on top of its
// stack moves and draws; the scenes below wait. Scene changes are requests
// that the next move step carries out, so a scene never switches away from
// itself in the middle of its own call, and a scene that asks to leave in
// its move is still the one drawn in that frame.

#include <cstdint>
#include <vector>

#include "frame/scene.h"
#include "frame/smart_ptr.h"

// One element of the scene stack.
struct SceneStackEntry {
    // Empty when the entry was made by PushScene, when a CallScene released
    // the object, or when the factory had no scene for the number.
    smart_ptr<IScene> scene;
    std::int32_t sceneNo = -1;
};

class ISceneControl {
public:
    virtual ~ISceneControl() = default;
    virtual void JumpScene(int sceneNo) = 0;
    virtual void CallScene(int sceneNo) = 0;
    virtual void CallSceneFast(int sceneNo) = 0;
    virtual void ReturnScene() = 0;
    virtual void ExitScene() = 0;
    virtual void PushScene(int sceneNo) = 0;
    virtual void OnDraw(CPlane* target) = 0;
    virtual void OnMove(CPlane* target) = 0;
    virtual void SetSceneFactory(const smart_ptr<ISceneFactory>& factory) = 0;
    virtual smart_ptr<ISceneFactory> GetSceneFactory() = 0;
    virtual bool IsEnd() = 0;
    virtual int GetSceneNo() = 0;
    virtual smart_ptr<IScene> GetScene() = 0;
    virtual void CreateScene(int sceneNo) = 0;
};

class CSceneControl : public ISceneControl {
public:
    enum Request : std::int32_t { kNone = 0, kJump = 1, kCall = 2, kCallKeep = 3, kReturn = 4, kExit = 5 };

    CSceneControl() = default;
    CSceneControl(const CSceneControl&) = delete;
    CSceneControl& operator=(const CSceneControl&) = delete;
    // Releases the stack bottom to top, then the factory.
    ~CSceneControl() override;

    // Requests; only the last one before the next move step is carried out.
    // Jump replaces the top scene.
    void JumpScene(int sceneNo) override;
    // Call releases the calling scene's object (its number stays below) ...
    void CallScene(int sceneNo) override;
    // ... CallSceneFast keeps it alive for OnComeBack.
    void CallSceneFast(int sceneNo) override;
    // Return pops the top scene; the uncovered one comes back or is re-made.
    void ReturnScene() override;
    // Exit ends the current move step at once.
    void ExitScene() override;
    // At once: a waiting entry for the number; its object is made when a
    // return uncovers it.
    void PushScene(int sceneNo) override;
    // At once: every entry is released, top first, without any of its
    // scene's operations being called, and a pending request is dropped.
    void DropAll();

    void OnDraw(CPlane* target) override;
    // Carries out the pending request, then moves the top scene. A request
    // made while a scene was entered (its OnInit or OnComeBack) is carried
    // out in the same step after that move; one made by the top scene's
    // OnMove waits for the next step (an exit made there is dropped). An
    // empty-stack return throws CSyntaxException.
    void OnMove(CPlane* target) override;

    void SetSceneFactory(const smart_ptr<ISceneFactory>& factory) override;
    smart_ptr<ISceneFactory> GetSceneFactory() override { return factory; }
    bool IsEnd() override { return stack.empty(); }
    // The request that waits for the next move step; kNone when none does.
    std::int32_t GetRequest() const { return request; }
    // -1 when the stack is empty.
    int GetSceneNo() override;
    // The top entry's scene handle (which may be empty).
    smart_ptr<IScene> GetScene() override;
    // Makes the scene through the factory, lets it initialise, and pushes it
    // (also when the factory gave nothing). -1 makes nothing.
    void CreateScene(int sceneNo) override;

    // With a kind ("scene"), each scene entered (its OnInit or OnComeBack)
    // is written to the run's trace as that kind (frame/trace.h); without
    // one (the default) this control writes nothing there.
    void SetTraceKind(const char* kind) { traceKind = kind; }
    const char* GetTraceKind() const { return traceKind; }

private:
    void CarryOut(std::int32_t code);

    smart_ptr<ISceneFactory> factory;
    std::int32_t request = kNone;
    std::int32_t requestedNo = -1;
    std::vector<smart_ptr<SceneStackEntry>> stack;  // bottom first
    const char* traceKind = nullptr;
};

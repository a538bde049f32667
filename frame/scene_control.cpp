#include "frame/scene_control.h"

#include <string>

#include "frame/exceptions.h"
#include "frame/trace.h"
#include "platform/diagnostics.h"

CSceneControl::~CSceneControl() {
    for (smart_ptr<SceneStackEntry>& entry : stack) entry.Release();
    stack.clear();
    factory.Release();
}

void CSceneControl::DropAll() {
    while (!stack.empty()) {
        stack.back().Release();
        stack.pop_back();
    }
    request = kNone;
    requestedNo = -1;
}

void CSceneControl::JumpScene(int sceneNo) {
    request = kJump;
    requestedNo = sceneNo;
}

void CSceneControl::CallScene(int sceneNo) {
    request = kCall;
    requestedNo = sceneNo;
}

void CSceneControl::CallSceneFast(int sceneNo) {
    request = kCallKeep;
    requestedNo = sceneNo;
}

void CSceneControl::ReturnScene() { request = kReturn; }

void CSceneControl::ExitScene() { request = kExit; }

void CSceneControl::PushScene(int sceneNo) {
    auto entry = MakeSmart<SceneStackEntry>();
    entry->sceneNo = sceneNo;
    stack.push_back(entry);
}

void CSceneControl::OnDraw(CPlane* target) {
    if (IsEnd()) return;
    smart_ptr<IScene> scene = stack.back()->scene;
    if (scene) scene->OnDraw(target);
}

void CSceneControl::OnMove(CPlane* target) {
    bool again = true;
    while (again) {
        const std::int32_t code = request;
        request = kNone;
        if (code == kExit) return;
        CarryOut(code);
        // A scene that asks for a change as it is entered (OnInit,
        // OnComeBack) gets it in this step, after its first move, so a scene
        // that is already leaving never shows.
        again = request != kNone;
        if (!IsEnd()) {
            // A local handle keeps the scene alive through its own call.
            smart_ptr<IScene> scene = stack.back()->scene;
            if (scene) scene->OnMove(target);
        }
    }
    // What the top scene asked for in its move waits for the next step: the
    // frame it asked in still shows it, and input it read in this frame is
    // not read again by the scene that follows. An exit asked there ends
    // this step, which is over anyway.
    if (request == kExit) request = kNone;
}

void CSceneControl::CarryOut(std::int32_t code) {
    // A scene ends: how many of its mistakes went unsaid is said now.
    if (code == kJump || code == kCall || code == kCallKeep || code == kReturn) platform::ReportHeldBackMistakes();
    switch (code) {
        case kJump:
            if (!IsEnd()) stack.pop_back();  // the old scene goes before the new one is made
            CreateScene(requestedNo);
            break;
        case kCall:
            if (!IsEnd()) stack.back()->scene.Release();
            CreateScene(requestedNo);
            break;
        case kCallKeep: CreateScene(requestedNo); break;
        case kReturn: {
            if (IsEnd()) throw CSyntaxException("これ以上ReturnScene出来ない");
            stack.pop_back();
            if (IsEnd()) break;
            const smart_ptr<SceneStackEntry> uncovered = stack.back();
            const std::int32_t sceneNo = uncovered->sceneNo;
            if (uncovered->scene) {
                smart_ptr<IScene> scene = uncovered->scene;
                if (traceKind) TraceEvent(traceKind, sceneNo);
                scene->OnComeBack(sceneNo);
                break;
            }
            stack.pop_back();
            CreateScene(sceneNo);
            // The waiting number names no scene the factory can make; the empty
            // entry stays on top, and the move step reports which number failed.
            if (IsEnd() || !stack.back()->scene)
                throw CSyntaxException("ReturnSceneで戻るシーン" + std::to_string(sceneNo) + "を作成出来ない");
            break;
        }
        default: break;
    }
}

void CSceneControl::SetSceneFactory(const smart_ptr<ISceneFactory>& newFactory) { factory = newFactory; }

int CSceneControl::GetSceneNo() {
    if (IsEnd()) return -1;
    return stack.back()->sceneNo;
}

smart_ptr<IScene> CSceneControl::GetScene() {
    if (IsEnd()) return smart_ptr<IScene>();
    return stack.back()->scene;
}

void CSceneControl::CreateScene(int sceneNo) {
    if (sceneNo == -1) return;
    auto entry = MakeSmart<SceneStackEntry>();
    entry->scene = factory->CreateScene(sceneNo);
    entry->sceneNo = sceneNo;
    if (entry->scene) {
        // OnInit runs before the push: during it the control still reports
        // the scene below.
        entry->scene->SetOwner(borrow(this));
        if (traceKind) TraceEvent(traceKind, sceneNo);
        entry->scene->OnInit();
    }
    stack.push_back(entry);
}

#pragma once
// IScene: what the scene control calls on a running scene; ISceneFactory:
// what makes a scene object from its number.

#include "frame/smart_ptr.h"

class CPlane;         // the back buffer's plane, handed to each draw and move
class CSceneControl;  // frame/scene_control.h

class IScene {
public:
    virtual ~IScene() = default;
    // Draws the scene on the given plane (a non-owning handle made each frame).
    virtual void OnDraw(CPlane* target) = 0;
    // Advances the scene by one frame.
    virtual void OnMove(CPlane* target) = 0;
    // Called once, right after the scene control created the object.
    virtual void OnInit() = 0;
    // A return uncovered this kept object; sceneNo is its own number.
    virtual void OnComeBack(int sceneNo) = 0;
    // Reads the scene's creation message. The scene control never calls it,
    // and objects run as scenes that have no message (the main screen's
    // modes) keep this empty one.
    virtual void TakeCreationMessage() {}

    // The scene control that created the scene and runs it; empty until the
    // control stores a non-owning handle to itself, before OnInit.
    smart_ptr<CSceneControl> GetOwner() const { return owner; }
    void SetOwner(const smart_ptr<CSceneControl>& control) { owner = control; }

protected:
    smart_ptr<CSceneControl> owner;
};

class ISceneFactory {
public:
    virtual ~ISceneFactory() = default;
    // A new scene object for the number, or an empty handle when there is none.
    virtual smart_ptr<IScene> CreateScene(int sceneNo) = 0;
};

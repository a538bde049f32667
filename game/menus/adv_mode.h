#pragma once
// CAdvMode: one main-screen mode of a running story (reading, auto-play,
// skip, a choice, the in-game menu ...). A mode is a scene of the engine's
// mode control: it draws, moves and initialises like a scene and adds an
// input step that gets the engine's key and mouse. Modes are made by
// CAdvModeFactory, which gives each the engine; the engine and the control
// outlive every mode, and a mode owns only its own members.

#include "frame/scene.h"
#include "frame/scene_control.h"
#include "frame/smart_ptr.h"
#include "game/shell/mode_numbers.h"

class CKeyBase;
class CMouse;
class CScenarioEngine;

class CAdvMode : public IScene {
public:
    ~CAdvMode() override = default;

    // A step a mode does not need stays a no-op.
    void OnDraw(CPlane*) override {}
    void OnMove(CPlane*) override {}
    void OnInit() override {}
    // Modes do nothing when uncovered.
    void OnComeBack(int) override {}
    // The per-frame input step; it runs after OnMove and before OnDraw.
    virtual void OnInput(smart_ptr<CKeyBase>& /*key*/, smart_ptr<CMouse>& /*mouse*/) {}

    // Set by the factory before the control initialises the mode.
    void SetEngine(CScenarioEngine* engine) { this->engine = engine; }

protected:
    // Asks the mode control for the next mode (JumpScene by its number).
    void JumpMode(mode::ModeNo next) {
        if (owner) owner->JumpScene(mode::Number(next));
    }

    CScenarioEngine* engine = nullptr;
};

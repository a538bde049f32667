#pragma once
// An engine for the mode tests: game variables over real tables, a mouse
// and keys the test scripts, a text object that measures glyphs by rule,
// the six window buttons and the mode stack with the game's factory. The
// engine's pictures and sounds are left out: the modes' drawing and sound
// calls go to what the engine holds, and the tests look at the state the
// modes change.

#include <set>
#include <string>

#include "frame/key_base.h"
#include "frame/mouse.h"
#include "frame/virtual_key.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/adv_mode_factory.h"
#include "game/shell/button.h"
#include "game/shell/button_list.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/gui_button.h"
#include "graphics/plane.h"
#include "tests/game/engine/engine_probe.h"
#include "tests/game/engine/html_text_test_support.h"
#include "tests/game/shell/gui_test_support.h"

// A mouse whose pushes the test sets for the next frame; the guard time
// counts down frame by frame as the real one does.
class PushedMouse : public CMouse {
public:
    int Flush() override {
        CMouse::Flush();
        left_ = nextLeft;
        right_ = nextRight;
        nextLeft = nextRight = false;
        return 0;
    }
    bool IsPushLButton() override { return left_ && !IsGuard(); }
    bool IsPushRButton() override { return right_ && !IsGuard(); }

    bool nextLeft = false;
    bool nextRight = false;

private:
    bool left_ = false;
    bool right_ = false;
};

// The keyboard device: the keys held in the next frame.
class ScriptedKeyboard : public CKeyBase {
public:
    int Input() override {
        FlipAndClear();
        for (int key : held) Current()[key] = 1;
        return 0;
    }
    std::set<int> held;
};

// The scripted mouse and keys, the six window buttons and the mode stack
// given to an engine, and one frame of a host scene over it.
class ModeDriver {
public:
    static constexpr int kEscape = 0x01;
    static constexpr int kControl = 0x1D;

    explicit ModeDriver(CScenarioEngine& engine) : engine_(engine) {
        mouse = MakeSmart<PushedMouse>();
        mouse->SetGuardTime(0);
        engine.SetMouse(mouse);
        keyboard = MakeSmart<ScriptedKeyboard>();
        keys = MakeSmart<CVirtualKey>();
        keys->AddDevice(keyboard);
        keys->AddDevice(0, 0, kEscape);
        keys->AddDevice(11, 0, kControl);
        engine.SetKey(keys);
        if (!engine.GetButtonList()) Probe(engine).buttons = MakeSmart<CButtonGroup>();
        Probe(engine).modeControl = MakeSmart<CAdvModeControl>();
        engine.GetModeControl()->SetSceneFactory(MakeSmart<CAdvModeFactory>(&engine));
        target->Resize(640, 480);
    }

    void Frame() {
        mouse->Flush();
        keys->Input();
        engine_.MoveModes(&target);
        engine_.InputModes();
        engine_.DrawModes(&target);
        // What the buttons' own update does at the start of the next frame.
        for (int i = 0; i < CButtonGroup::kCount; ++i) engine_.GetButtonList()->GetButton(i).GetGui().ResetEvents();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Start() {
        Frame();
        mouse->SetGuardTime(0);
    }
    // Only the move step (the modes' own timers), after the input devices.
    void Move() {
        mouse->Flush();
        keys->Input();
        engine_.MoveModes(&target);
    }
    void LeftClick() {
        mouse->nextLeft = true;
        Frame();
    }
    void RightClick() {
        mouse->nextRight = true;
        Frame();
    }
    void ClickButton(int i) {
        CGUIButton& gui = engine_.GetButtonList()->GetButton(i).GetGui();
        gui.SetFlags(0x01);
        gui.OnBit1Click();
    }
    int Mode() { return engine_.GetModeControl()->GetSceneNo(); }

    CPlane target;
    smart_ptr<PushedMouse> mouse;
    smart_ptr<ScriptedKeyboard> keyboard;
    smart_ptr<CVirtualKey> keys;

private:
    CScenarioEngine& engine_;
};

struct BoundScreenFirst {
    // First made, last gone: the planes the modes make are bound to it.
    BoundScreen bound;
};
struct OwnEngine {
    CScenarioEngine engine;
};

// An engine of its own with game variables over real tables and a text
// object that lays messages out by rule, driven as ModeDriver does.
class ModeRig : private BoundScreenFirst, public OwnEngine, public ModeDriver {
public:
    ModeRig() : ModeDriver(engine) {
        flags_ = MakeSmart<CFlagTable>();
        vars_ = MakeSmart<CVarTable>();
        data_.SetFlagTable(flags_);
        data_.SetVarTable(vars_);
        vars = MakeSmart<CGameVars>(&data_);
        engine.SetGameVars(vars);
        text = MakeSmart<RecordingText>();
        engine.SetTextObject(text);
    }

    // Lays a message of n glyphs out as the current one.
    void SetMessage(int glyphs) {
        message_.assign(static_cast<std::size_t>(glyphs), 'a');
        message_ += "<HR>";
        text->committed = CTextSource();
        text->committed.SetText(message_.c_str());
        text->Layout(true);
        Probe(engine).reveal.Reset();
    }

    smart_ptr<CGameVars> vars;
    smart_ptr<RecordingText> text;

private:
    CGameData data_;
    smart_ptr<CFlagTable> flags_;
    smart_ptr<CVarTable> vars_;
    std::string message_;
};

#pragma once
// Runs one scene frame by frame the way the startup scene does, on the
// thread of a headless application frame: a game-main object with its mouse
// and keys, the game data that makes creation messages, a scene factory and
// control, and a 640 x 480 back buffer. Tests press keys and mouse buttons
// through the headless devices between frames.

#include <cstdint>
#include <vector>

#include "frame/scene_control.h"
#include "game/shell/game_data.h"
#include "game/shell/game_main.h"
#include "game/shell/game_system.h"
#include "game/shell/scene_factory.h"
#include "graphics/plane.h"
#include "tests/frame/app_thread.h"
#include "tests/game/shell/gui_test_support.h"

class SceneHarness {
    // First made, last gone: every plane below is bound to a screen. The
    // game main makes the real screen; the thread's planes are then bound to
    // a 32-bit one that needs no display mode.
    CGameMain main_;
    BoundScreen bound_;

public:
    explicit SceneHarness(BodyFrame& frame) : frame_(frame) {
        platform::script::ResetDevices();
        main_.CreateMouse();
        main_.CreateKeyInput();
        main_.GetMouse()->SetGuardTime(0);
        flags_ = MakeSmart<CFlagTable>();
        vars_ = MakeSmart<CVarTable>();
        data.SetFlagTable(flags_);
        data.SetVarTable(vars_);
        factory = MakeSmart<CSceneFactory>(&main_);
        control = MakeSmart<CSceneControl>();
        control->SetSceneFactory(factory);
        target = CPlane();
        target->Resize(640, 480);
    }
    ~SceneHarness() {
        control.Release();
        // Pictures a scene kept in the game system (the title's snapshot)
        // are bound to the thread's screen, which goes before the game main.
        if (smart_ptr<CGameSystem> system = main_.GetGameSystem()) {
            for (int i = 0; i < CGameSystem::kSlotCount; ++i) system->SetAt(smart_ptr<CSurface>(), i);
        }
        platform::script::ResetDevices();
    }

    // Makes the scene with a fresh creation message, as the routing does.
    template <class Scene>
    Scene* Start(int sceneNo) {
        factory->SetMessage(data.MakeMessage(sceneNo));
        control->CreateScene(sceneNo);
        return dynamic_cast<Scene*>(control->GetScene().get());
    }

    // Input only: the window's messages, the keys and the mouse snapshot.
    void Poll() {
        frame_.PumpMessage();
        main_.GetKeyInput()->Input();
        main_.GetMouse()->Flush();
    }
    // One whole frame: input, move, draw.
    void Frame() {
        Poll();
        control->OnMove(&target);
        if (!control->IsEnd()) control->OnDraw(&target);
    }
    void Click() {
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        Frame();
    }

    CGameMain& GameMain() { return main_; }

    std::vector<std::uint8_t> Mailbox() { return factory->GetMessage()->GetBuffer(); }
    // The scene the routing opens for the mailbox message.
    int Routed() {
        smart_ptr<CSerialize> next = data.DispatchMessage(factory->GetMessage());
        next->SetStoring(false);
        std::int32_t n = -1;
        next->Serialize(n);
        return n;
    }

    CGameData data;
    smart_ptr<CSceneFactory> factory;
    smart_ptr<CSceneControl> control;
    CPlane target{smart_ptr<CSurface>()};

private:
    BodyFrame& frame_;
    smart_ptr<CFlagTable> flags_;
    smart_ptr<CVarTable> vars_;
};

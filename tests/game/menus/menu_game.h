#pragma once
// Runs the real game main frame by frame on a headless application thread
// (its screen, sound factory, mixer, flag table, game system, mouse and keys,
// and the startup scene with its part group), with scene 2 replaced by a
// host the test fills: it runs whatever screen the test hands it. The part
// group gets small stand-in lists (buttons, system pictures, a screen title,
// a help panel, the two sound players) and a six-button menu row placed at
// the bottom of the screen, so that the menus run on the group as they do
// in the game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/exceptions.h"
#include "game/shell/button_list.h"
#include "game/shell/game_main.h"
#include "game/shell/game_vars.h"
#include "game/shell/html_page_view.h"
#include "game/shell/part_group.h"
#include "game/shell/picture_parts.h"
#include "game/shell/scene_base.h"
#include "game/shell/scene_factory.h"
#include "game/shell/scene_startup.h"
#include "game/shell/sound_player.h"
#include "platform/script/script_devices.h"
#include "platform/text.h"
#include "sound/sound_list_player.h"
#include "tests/frame/app_thread.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/shell/test_layout.h"
#include "tests/graphics/image_test_support.h"

// Scene 2 of the test game: each frame it runs the test's move and draw.
class MenuHostScene : public CScene {
public:
    static constexpr int kSceneNo = 2;
    void OnInit() override { TakeCreationMessage(); }
    void OnMove(CPlane* plane) override {
        if (move) move(plane);
    }
    void OnDraw(CPlane* plane) override {
        if (draw) draw(plane);
    }
    static inline std::function<void(CPlane*)> move;
    static inline std::function<void(CPlane*)> draw;
};

// The place of menu button i on the test screen.
inline int MenuButtonX(int i) { return 20 + 100 * i; }
constexpr int kMenuButtonY = 440;
// Every button picture is this size.
constexpr int kButtonW = 60, kButtonH = 30;

class MenuGame : public CGameMain {
public:
    explicit MenuGame(std::function<void(MenuGame&)> steps) : steps_(std::move(steps)) {}
    void MainRoutine() override {
        // The startup scene ends a game without its whole layout
        // configuration; a test that wires its own lists starts from one
        // that names empty lists.
        PutTestLayoutUnlessThere();
        StartUp();
        Frame();  // the startup scene, then the host
        // The game's loop would report a throw and go on: here it fails the
        // test, which would otherwise pass with its steps cut short.
        try {
            steps_(*this);
        } catch (const CException& e) {
            ADD_FAILURE() << "the test's steps threw: " << platform::SjisToUtf8(e.getMessage());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the test's steps threw: " << e.what();
        }
        ShutDown();
    }

    struct ScriptedTimer : CFPSTimer {
        bool ToBeSkip() override { return false; }
        void WaitFrame() override {}
    };
    void CreateFrameTimer() override { SetFrameTimer(MakeSmart<ScriptedTimer>()); }

    void Frame() {
        IsRunning();
        RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Moves the cursor onto (x, y) for a frame, then clicks there (the
    // buttons act on the press) and lets go.
    void ClickAt(int x, int y) {
        WaitGuard();
        platform::script::MoveMouse(x, y);
        Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
        Frame();
    }
    void ClickButton(int x, int y) { ClickAt(x + kButtonW / 2, y + kButtonH / 2); }
    void ClickMenu(int i) { ClickButton(MenuButtonX(i), kMenuButtonY); }
    // Frames until the mouse's guard time is over.
    void WaitGuard() {
        for (int i = 0; i < 60 && GetMouse()->IsGuard(); ++i) Frame();
    }
    // A right click with the cursor off every button (a button under the
    // cursor takes the mouse's buttons for itself).
    void RightClick() {
        WaitGuard();
        platform::script::MoveMouse(630, 2);
        Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Right, true);
        Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Right, false);
        Frame();
    }
    void Escape() {
        platform::script::PressKey(0x01, true);
        Frame();
        platform::script::PressKey(0x01, false);
        Frame();
    }

    CSceneStartup& Startup() {
        auto* startup = dynamic_cast<CSceneStartup*>(GetSceneControl()->GetScene().get());
        if (!startup) throw CNullPointerException();
        return *startup;
    }
    CPartGroup& Group() { return *Startup().GetGameData()->GetPartGroup(); }
    CGameVars& Vars() { return *Startup().GetGameData()->GetGameVars(); }
    CButtonGroup& Menu() { return dynamic_cast<CButtonGroup&>(*Group().messagePart); }

private:
    std::function<void(MenuGame&)> steps_;
};

// Writes the stand-in pictures and lists into the folder (the test's current
// folder) and wires them into the game's part group. Sound entries are the
// given WAVE images; the sound-effect list gets 20 entries, the music list 4.
inline void WireMenuParts(MenuGame& game, const ScratchFolder& folder, const std::vector<std::uint8_t>& effectWave = {},
                          const std::vector<std::uint8_t>& musicWave = {}) {
    auto write = [&](const std::string& name, const Bytes& bytes) {
        folder.Put(name, std::string(bytes.begin(), bytes.end()));
    };
    write("btn.bmp", MakeBmp(kButtonW, kButtonH, std::vector<std::uint32_t>(kButtonW * kButtonH, 0x4060A0)));
    write("sys.bmp", MakeBmp(8, 8, std::vector<std::uint32_t>(64, 0xC08040)));
    auto list = [&](const std::string& name, const std::string& entry, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += folder.system() + entry + "\r\n";
        folder.Put(name, text);
        return folder.system() + name;
    };
    CPartGroup& group = game.Group();

    smart_ptr<CPlaneLoaderEx> buttons;
    buttons = MakeSmart<CPlaneLoaderEx>();
    buttons->Set(list("buttons.txt", "btn.bmp", 400));
    smart_ptr<CPlaneLoaderEx> system;
    system = MakeSmart<CPlaneLoaderEx>();
    system->Set(list("system.txt", "sys.bmp", 240));

    smart_ptr<CButtonGroup> menu;
    menu = MakeSmart<CButtonGroup>();
    menu->AddAll(buttons);
    menu->SetPartParamsAll(game.GetMouse().get());
    for (int i = 0; i < CButtonGroup::kCount; ++i) menu->GetButton(i).GetFrame().SetPos(MenuButtonX(i), kMenuButtonY);
    menu->SetVisible(true);
    group.messagePart = menu;
    group.messageList = buttons;
    group.list3 = system;
    smart_ptr<CPartList> title;
    title = MakeSmart<CPartList>();
    title->SetPictures(system);
    group.secondPart = title;
    group.pageView = MakeSmart<CHtmlPageView>(nullptr);

    // Entry 0 of each sound list sounds (when the test gives a wave), the
    // others (the screens' own click and hover sounds) are silent.
    write("se.wav", effectWave);
    write("bgm.wav", musicWave);
    write("quiet.wav", {});
    group.soundListPlayer = game.Startup().GetSoundEffectPlayer();
    folder.Put(
        "se.txt", folder.system() + "se.wav\r\n" + [&] {
            std::string rest;
            for (int i = 1; i < 20; ++i) rest += folder.system() + "quiet.wav\r\n";
            return rest;
        }());
    group.soundListPlayer->Set(folder.system() + "se.txt");
    group.musicPlayer = game.Startup().GetMusicPlayer();
    group.musicPlayer->SetStreamMode(false);
    group.musicPlayer->Set(list("bgm.txt", "bgm.wav", 4));
    game.GetMouse()->SetGuardTime(0);
}

inline void RunMenuGame(std::function<void(MenuGame&)> steps) {
    platform::script::ResetDevices();
    CSceneFactory::Register(MenuHostScene::kSceneNo, [] { return static_cast<CScene*>(new MenuHostScene); });
    RunOnAppThread([&](BodyFrame&) {
        MenuGame game(steps);
        game.Run();
    });
    MenuHostScene::move = nullptr;
    MenuHostScene::draw = nullptr;
    CSceneFactory::Register(MenuHostScene::kSceneNo, nullptr);
}

#pragma once
// CGameMain: the game's main object on the application thread. Its main
// routine makes the devices and managers the whole game shares, starts the
// startup scene, and runs the frame loop at 30 frames per second until the
// application is asked to stop: input, move, draw (skipped for late frames),
// screen capture, software cursor, present, wait.

#include <memory>
#include <string>
#include <vector>

#include "frame/app_manager.h"
#include "frame/fps_timer.h"
#include "frame/mouse.h"
#include "frame/scene_control.h"
#include "frame/smart_ptr.h"
#include "frame/virtual_key.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_numbers.h"
#include "game/shell/game_system.h"
#include "game/transitions/game_screen.h"
#include "graphics/plane.h"
#include "graphics/screen.h"
#include "sound/sound_factory.h"
#include "sound/volume_mixer.h"

class IApplication;

class CGameMain : public CAppManagerClient {
public:
    static constexpr unsigned kFramesPerSecond = 30;

    // Makes the screen (with this thread's plane factory) and the sound
    // factory; the other members are made by the main routine.
    CGameMain();
    ~CGameMain() override;

    void Close() override;
    IApplication* GetApp() override { return application_; }
    // Pumps the window messages and the interval timers; false once a stop
    // was requested.
    bool IsRunning() override;
    void MainRoutine() override;
    bool GetMainAppFlag() override;
    void SetMainAppFlag(bool flag) override;

    // The parts of the main routine, in the order it runs them.
    void StartUp();
    void RunFrame();
    void ShutDown();

    smart_ptr<CSceneControl> GetSceneControl() const { return sceneControl_; }
    smart_ptr<CFPSTimer> GetFrameTimer() const { return frameTimer_; }
    smart_ptr<CDefaultKey> GetKeyInput() const { return keyboard_; }
    smart_ptr<CMouse> GetMouse() const { return mouse_; }
    smart_ptr<CGameSystem> GetGameSystem() const { return gameSystem_; }
    smart_ptr<CFlagTable> GetFlagTable() const { return flags_; }
    smart_ptr<CScreen> GetScreen() const { return screen_; }
    smart_ptr<CVolumeMixer> GetVolumeMixer() const { return volume_; }
    CSoundFactory& GetSoundFactory() { return soundFactory_; }
    // The folders the file layer tries after a name was not found.
    static smart_ptr<std::vector<std::string>> GetDataRoot();

    void CreateVolumeControl();
    void CreateMouse();
    void CreateFlagTable();
    void CreateGameSystem();
    // Virtual so that a test can give the loop a frame timer of its own.
    virtual void CreateFrameTimer();
    void CreateKeyInput();
    void CreateSceneControl();

    // The next drawn frame is captured (without the cursor) into slot 1 of
    // the game system; the frame is drawn even when it is late.
    void RequestCapture(int left, int top, int right, int bottom);
    void RequestFullCapture() { RequestCapture(0, 0, game_screen::kWidth, game_screen::kHeight); }
    bool IsCaptureRequested() const { return capture_; }

    // The mode of the display: screen_mode::kWindow for a window (or full
    // screen at any other depth).
    screen_mode::ScreenMode GetDisplayDepthClass();
    // Full screen at the mode's depth, falling back to lower depths and last
    // to a window; the resulting depth class.
    screen_mode::ScreenMode ApplyDisplayMode(screen_mode::ScreenMode mode);
    // Makes the display follow flag::kScreenMode and stores the mode reached.
    screen_mode::ScreenMode ApplyScreenModeFlag();

protected:
    void SetFrameTimer(smart_ptr<CFPSTimer> timer) { frameTimer_ = timer; }

private:
    void ShowSystemCursor(bool shown);

    // Torn down in the reverse of this order. The cursor, the input devices,
    // the frame timer and the scene control (with every scene and the game's
    // pictures and sounds) go first; then the game system with its copies of
    // the screen, the faders and the sound factory; the screen goes last,
    // since every plane of this thread, the cursor's included, was made on it.
    smart_ptr<CScreen> screen_;
    CSoundFactory soundFactory_;
    smart_ptr<CVolumeMixer> volume_;
    smart_ptr<CGameSystem> gameSystem_;
    smart_ptr<CSceneControl> sceneControl_;
    smart_ptr<CFPSTimer> frameTimer_;
    smart_ptr<CFlagTable> flags_;
    smart_ptr<CDefaultKey> keyboard_;
    smart_ptr<CMouse> mouse_;
    bool capture_ = false;
    // A frame has been presented: the game is up (see RunFrame).
    bool presented_ = false;
    Rect captureRect_{0, 0, game_screen::kWidth, game_screen::kHeight};
    CPlane cursor_{smart_ptr<CSurface>()};
};

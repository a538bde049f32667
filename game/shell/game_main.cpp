#include "game/shell/game_main.h"

#include "frame/app_frame.h"
#include "frame/file.h"
#include "frame/trace.h"
#include "frame/virtual_key_names.h"
#include "game/shell/automation.h"
#include "game/shell/game_numbers.h"
#include "game/shell/scene_factory.h"
#include "game/shell/scene_startup.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "sound/wave_output.h"

namespace {

constexpr const char* kCursorPicture = "./interface/cursor.bmp";

// A non-owning plane on the screen's back buffer, made anew each frame.
CPlane BackBufferOf(CScreen& screen) {
    return CPlane(smart_ptr<CSurface>(static_cast<CSurface*>(screen.GetBackBuffer()), false));
}

}  // namespace

CGameMain::CGameMain() { CScreen::CreateForThread(screen_); }

// The members go in the reverse of their order (game_main.h says why).
CGameMain::~CGameMain() {
    // Left by an exception, the loop still hands the clock back.
    platform::EndDrivingClock();
}

void CGameMain::Close() {
    if (!application_) throw CNullPointerException();
    application_->Close();
}

bool CGameMain::IsRunning() {
    if (!application_) throw CNullPointerException();
    return application_->PumpMessage();
}

bool CGameMain::GetMainAppFlag() {
    if (!application_) throw CNullPointerException();
    return application_->IsMainApp();
}

void CGameMain::SetMainAppFlag(bool flag) {
    if (!application_) throw CNullPointerException();
    application_->SetMainApp(flag);
}

smart_ptr<std::vector<std::string>> CGameMain::GetDataRoot() { return CFile::SearchPaths; }

void CGameMain::CreateVolumeControl() {
    volume_.Release();
    volume_ = MakeSmart<CVolumeMixer>();
}

void CGameMain::CreateMouse() {
    mouse_.Release();
    mouse_ = MakeSmart<CMouse>();
}

void CGameMain::CreateFlagTable() {
    flags_.Release();
    flags_ = MakeSmart<CFlagTable>();
}

void CGameMain::CreateGameSystem() {
    gameSystem_.Release();
    gameSystem_ = MakeSmart<CGameSystem>();
}

void CGameMain::CreateFrameTimer() {
    frameTimer_.Release();
    frameTimer_ = MakeSmart<CFPSTimer>();
}

void CGameMain::CreateKeyInput() {
    keyboard_.Release();
    keyboard_ = MakeSmart<CDefaultKey>();
}

void CGameMain::CreateSceneControl() {
    sceneControl_.Release();
    sceneControl_ = MakeSmart<CSceneControl>();
    sceneControl_->SetTraceKind("scene");
}

void CGameMain::MainRoutine() {
    StartUp();
    while (IsRunning()) RunFrame();
    ShutDown();
}

void CGameMain::StartUp() {
    SetMainAppFlag(true);
    // On a whole run's virtual time this loop moves the clock.
    platform::BeginDrivingClock();
    ResetTraceFrame();

    CreateVolumeControl();
    CreateSceneControl();
    CreateFrameTimer();
    CreateKeyInput();
    CreateMouse();
    CreateGameSystem();
    CreateFlagTable();

    capture_ = false;
    screen_->SetDisplayFromMain(false, 0, 0, 0);
    flags_->At(flag::kScreenMode) = screen_mode::Stored(screen_mode::kWindow);

    // 44,100 Hz, 16 bits, stereo. Only after the display: making the window
    // and its renderer writes the window system's settings table, which the
    // sound device's thread reads, unguarded, as it starts.
    soundFactory_.AddRefWaveOutput();
    if (CWaveOutputDirectSound* output = soundFactory_.GetWaveOutput()) output->SetFormat(3, 1, true);

    CSceneFactory::Register(kStartupScene, [] { return static_cast<CScene*>(new CSceneStartup); });
    smart_ptr<ISceneFactory> factory = MakeSmart<CSceneFactory>(this);
    sceneControl_->SetSceneFactory(factory);
    gameSystem_->SetCurrent(sceneControl_);

    frameTimer_->SetFPS(kFramesPerSecond);
    // Either Ctrl key: left 0x1D, right 0x9D.
    keyboard_->AddDevice(vkey::kControl, 0, 0x1D);
    keyboard_->AddDevice(vkey::kControl, 0, 0x9D);
    sceneControl_->JumpScene(kStartupScene);

    cursor_ = CPlane();
    cursor_->Load(kCursorPicture);
    ShowSystemCursor(false);
}

void CGameMain::RunFrame() {
    // Once the first picture is up and the game goes on, the font matcher is
    // prepared beside it: the first text would otherwise wait for the host's
    // whole font configuration to be read (once; later calls do nothing).
    if (presented_) platform::PrepareFaceMatching();
    CPlane back = BackBufferOf(*screen_);
    back->SetColorKey(0);
    keyboard_->Input();
    mouse_->Flush();
    gameSystem_->OnMove(&back);

    // A late frame moves but is not drawn, unless a capture waits for it.
    if (!frameTimer_->ToBeSkip() || capture_) {
        // The frame starts black. Its first draw is mostly a picture over the
        // whole screen: the clear is owed, and done only around where that
        // picture goes (CSurfaceInfo::ClearBeforeNextUse).
        if (ReferenceFramesRequested())
            back->Clear(nullptr);
        else
            back->GetSurfaceInfo()->ClearBeforeNextUse();
        gameSystem_->OnDraw(&back);
        if (capture_) {
            CPlane capture;
            capture->ResizeForDrawing(game_screen::kWidth, game_screen::kHeight);
            const Point origin{0, 0};
            BltParam param;
            param.dstPoint = &origin;
            param.srcRect = &captureRect_;
            capture->Blt(BltOp_Copy, back->GetSurfaceInfo(), &param, nullptr);
            gameSystem_->SetAt(capture, CGameSystem::kCaptureSlot);
            capture_ = false;
        }
        Point at;
        mouse_->GetXY(&at.x, &at.y);
        BltParam param;
        param.dstPoint = &at;
        back->Blt(BltOp_KeyCopy, cursor_->GetSurfaceInfo(), &param, nullptr);
        screen_->Present(nullptr, true);
        presented_ = true;
    }
    frameTimer_->WaitFrame();
    AdvanceTraceFrame();
}

void CGameMain::ShutDown() {
    CPlane back = BackBufferOf(*screen_);
    sceneControl_->ReturnScene();
    sceneControl_->OnMove(&back);
    soundFactory_.ReleaseWaveOutput();
    ShowSystemCursor(true);
    cursor_.Release();
    platform::EndDrivingClock();
}

void CGameMain::ShowSystemCursor(bool shown) {
    if (application_ && application_->GetWindow()) application_->GetWindow()->ShowCursorState(shown);
}

void CGameMain::RequestCapture(int left, int top, int right, int bottom) {
    capture_ = true;
    captureRect_ = Rect{left, top, right, bottom};
}

screen_mode::ScreenMode CGameMain::GetDisplayDepthClass() {
    bool fullScreen = false;
    int width = 0, height = 0, bits = 0;
    screen_->GetDisplayMode(&fullScreen, &width, &height, &bits);
    if (!fullScreen) return screen_mode::kWindow;
    if (bits == 15 || bits == 16) return screen_mode::kFull16;
    if (bits == 24) return screen_mode::kFull24;
    if (bits == 32) return screen_mode::kFull32;
    return screen_mode::kWindow;
}

screen_mode::ScreenMode CGameMain::ApplyDisplayMode(screen_mode::ScreenMode mode) {
    screen_->ReleaseDisplay();
    // Each request is tried only while none before it succeeded.
    if (mode == screen_mode::kFull32) screen_->ChangeDisplay(game_screen::kWidth, game_screen::kHeight, true, 32);
    if (mode == screen_mode::kFull32 || mode == screen_mode::kFull24)
        screen_->ChangeDisplay(game_screen::kWidth, game_screen::kHeight, true, 24);
    if (mode >= screen_mode::kFull16 && mode <= screen_mode::kFull32)
        screen_->ChangeDisplay(game_screen::kWidth, game_screen::kHeight, true, 16);
    screen_->ChangeDisplay(game_screen::kWidth, game_screen::kHeight, false, 0);
    screen_->ApplyDisplayMode();
    // The screen shows the host's cursor in a window; the game draws its
    // own, so the host's stays hidden, as it was from the start.
    ShowSystemCursor(false);
    return GetDisplayDepthClass();
}

screen_mode::ScreenMode CGameMain::ApplyScreenModeFlag() {
    // The stored value itself is compared: one that names no mode is made a
    // window again, even where the display is one.
    const int stored = flags_->At(flag::kScreenMode);
    screen_mode::ScreenMode mode = GetDisplayDepthClass();
    if (stored != screen_mode::Stored(mode)) mode = ApplyDisplayMode(screen_mode::FromStored(stored));
    flags_->At(flag::kScreenMode) = screen_mode::Stored(mode);
    return mode;
}

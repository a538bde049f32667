#include "game/shell/scene_startup.h"

#include "frame/exceptions.h"
#include "frame/serialize.h"
#include "game/engine/popup_window.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/resume_save_writer.h"
#include "game/shell/automation.h"
#include "game/shell/game_main.h"
#include "game/shell/game_numbers.h"
#include "game/shell/html_page_view.h"
#include "game/shell/html_text_plane.h"
#include "game/shell/part_group.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/scene_factory.h"
#include "game/shell/scene_numbers.h"
#include "game/shell/text_loader.h"
#include "game/transitions/fade.h"
#include "game/transitions/trans_blt.h"
#include "sound/sound_stream_factory.h"

static_assert(kStartupScene == scene::Number(scene::kStartup));

namespace {

// The bytes of pictures the shared lists keep (see CreateEngineObjects): a
// whole-screen picture is 1.2 MB. Less made the lists load the same
// pictures again and again in a long play.
constexpr std::size_t kButtonPictureBytes = 2u << 20;
constexpr std::size_t kSystemPictureBytes = 2u << 20;
constexpr std::size_t kBackgroundBytes = 5u << 19;  // 2.5 MB: two backgrounds
// A background on screen is asked for every frame (a fade draws the old one
// and the new), and none blinks: two frames after its last use it may go.
constexpr std::uint32_t kBackgroundRecentFrames = 2;

// The first message: {38, 2}, read by the dispatcher as "go to scene 2".
smart_ptr<CSerialize> FirstMessage() {
    smart_ptr<CSerialize> message;
    message = MakeSmart<CSerialize>();
    message->SetStoring(true);
    std::int32_t values[2] = {kQuitScene, 2};
    message->Serialize(values[0]).Serialize(values[1]);
    return message;
}

CSceneFactory& FactoryOf(ISceneControl& control) {
    smart_ptr<ISceneFactory> factory = control.GetSceneFactory();
    auto* sceneFactory = dynamic_cast<CSceneFactory*>(factory.get());
    if (!sceneFactory) throw CNullPointerException();
    return *sceneFactory;
}

}  // namespace

CSceneStartup::~CSceneStartup() {
    // The story's modes end first, while all they touch is there: the
    // window-hidden view gives the picture-area setting back, and the last
    // save below keeps the player's own.
    if (engine_ && engine_->GetModeControl()) engine_->GetModeControl()->DropAll();
    // The engine and the part group hold each other: both handles are cut
    // before anything is released.
    if (gameData_) gameData_->GetPartGroup()->engine.Release();
    if (engine_) engine_->SetPartGroup(smart_ptr<CPartGroup>());
    try {
        SaveOnLeave();
    } catch (...) {
        // A destructor that runs while an exception unwinds must not throw;
        // the data is lost only when the tables themselves are gone.
    }
    // The scenes go before the objects they reach: a scene that holds the
    // engine would otherwise end it, and its modes, after the game data.
    inner_.Release();
    engine_.Release();
    varTable_.Release();
    gameData_.Release();
}

// The game main's flag table, reached through the game data that shares it:
// it stays reachable while the game main releases its own handle.
CFlagTable& CSceneStartup::Flags() const { return *gameData_->GetFlagTable(); }

void CSceneStartup::OnDraw(CPlane* surface) { inner_->OnDraw(surface); }

void CSceneStartup::OnInit() {
    inner_.Release();
    inner_ = MakeSmart<CSceneControl>();
    inner_->SetTraceKind("scene");
    gameData_.Release();
    gameData_ = MakeSmart<CGameData>();
    varTable_.Release();
    varTable_ = MakeSmart<CVarTable>();

    inner_->SetSceneFactory(gameMain->GetSceneControl()->GetSceneFactory());

    varTable_->Reset();
    gameMain->GetFlagTable()->Reset();
    gameData_->SetVarTable(varTable_);
    gameData_->SetFlagTable(gameMain->GetFlagTable());

    CreateEngineObjects();
    CPartGroup& group = *gameData_->GetPartGroup();
    group.engine = engine_;
    group.WireSharedParts();
    engine_->SetPartGroup(gameData_->GetPartGroup());
    group.SetGameMain(gameMain);
    group.SetScreen(gameMain->GetScreen().get());
    group.SetGameSystem(gameMain->GetGameSystem().get());
    engine_->SetGameVars(gameData_->GetGameVars());

    Vars().SetDefaultSettings();
    // A file that stands there but is not read stays the player's: the
    // defaults now in the flags are never written over it.
    std::string why;
    if (LoadSystemData(Flags(), &why) == SystemDataRead::kRefused) systemData_.KeepFile(why);
    systemDataLoaded_ = true;
    Flags().At(flag::kScreenMode) = screen_mode::Stored(gameMain->ApplyScreenModeFlag());
    Vars().ApplyLoadedSettings();

    restoreCursor_ = false;
    nextScene_ = kQuitScene;
    Flags().At(flag::kSessionMark) = 0;
    // MORVEL_SCENE: the scene asked for instead of the logo, with the message
    // the dispatcher would have made for it. Scene 1 is this scene: asked
    // for, the game starts as usual.
    const int start = RequestedStartScene();
    if (start >= 0 && start != kStartupScene) {
        FactoryOf(*GetOwner()).SetMessage(gameData_->MakeMessage(start));
        inner_->JumpScene(start);
        return;
    }
    FactoryOf(*GetOwner()).SetMessage(FirstMessage());
}

void CSceneStartup::CreateEngineObjects() {
    engine_.Release();
    engine_ = MakeSmart<CScenarioEngine>();
    ShowWaitCursor();
    CScreen* screen = gameMain->GetScreen().get();

    auto pageView = MakeSmart<CHtmlPageView>(screen);
    engine_->SetTutorialTexts(pageView);
    auto renderer = MakeSmart<CScenarioTextRenderer>();
    engine_->SetTextObject(renderer);
    for (PlaneList list : kPlaneLists) engine_->SetPlaneList(list, MakeSmart<CPlaneLoaderEx>());
    auto music = MakeSmart<CSoundPlayer>(gameMain->GetVolumeMixer());
    engine_->SetMusicPlayer(music);
    auto effects = MakeSmart<CSoundListPlayer>();
    engine_->SetSoundEffectPlayer(effects);
    CScriptSub& popup = *engine_->GetPopup();
    popup.SetPictureList(MakeSmart<CPlaneLoaderEx>());
    popup.SetTextList(MakeSmart<CTextLoader>(screen));
    engine_->SetNamePlateList(MakeSmart<CTextLoader>(screen));
    engine_->SetFadeFactory(MakeSmart<CFadeFactory>());
    renderer->SetScreen(screen);
    // What the transitions need for pictures of the screen's size, made now
    // rather than in the first frame of the first transition of each kind.
    int width = 0, height = 0;
    screen->GetScreenSize(&width, &height);
    trans::Prepare(width, height);

    // Both players and the engine's voices make their sounds through the
    // game main's factory, which outlives them.
    smart_ptr<CSoundFactory> factory = borrow(&gameMain->GetSoundFactory());
    effects->SetFactory(factory);
    // Ogg Vorbis files are read by the plug-in's class, made by name.
    factory->GetStreamFactory()->GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    music->SetFactory(factory);
    engine_->SetSoundFactory(factory);
    engine_->SetKey(gameMain->GetKeyInput());
    engine_->SetMouse(gameMain->GetMouse());

    // Every scene draws from the lists this file names, and a list it never
    // reached would end the game later, wherever an entry is first asked
    // for, or leave its buttons blank: a file that cannot be read whole, a
    // list or the first scenario it does not name, and a list file that
    // cannot be read end it now, saying why.
    const LayoutRead layout = engine_->LoadConfig("cfg/layout_define.txt");
    const std::string& problem = layout != LayoutRead::kWhole ? engine_->GetConfigProblem() : engine_->GetConfigGap();
    if (!problem.empty()) throw CRuntimeException(problem + "; the game cannot run without its whole layout");
    music->SetStreamMode(true);
    ShowArrowCursor();

    engine_->GetPlaneList(PlaneList::kBackground)->SetCacheMax(5);
    engine_->GetPlaneList(PlaneList::kCharacter)->SetCacheMax(6);
    effects->SetCacheMax(10);
    music->SetCacheMax(1);
    engine_->GetSelectButtonList()->SetCacheMax(20);
    engine_->GetPlaneList(PlaneList::kFace)->SetCacheMax(5);
    engine_->GetPlaneList(PlaneList::kSystemBg)->SetCacheMax(20);
    popup.GetPictureList()->SetCacheMax(10);
    popup.GetTextList()->SetCacheMax(10);
    // The lists that keep pictures from screen to screen are held to a few
    // megabytes of them: the button list alone names over 400 pictures
    // (whole-screen panels among them), and kept as they were loaded they
    // grew a long play's memory by 20 MB. A screen's own pictures, drawn every
    // frame, always stay (CLoadCache::SetByteLimit).
    engine_->GetButtonPictures()->SetByteLimit(kButtonPictureBytes);
    engine_->GetSystemBgList()->SetByteLimit(kSystemPictureBytes);
    engine_->GetPlaneList(PlaneList::kBackground)->SetByteLimit(kBackgroundBytes, kBackgroundRecentFrames);
}

smart_ptr<CSoundPlayer> CSceneStartup::GetMusicPlayer() const {
    return engine_ ? engine_->GetMusicPlayer() : smart_ptr<CSoundPlayer>();
}

smart_ptr<CSoundListPlayer> CSceneStartup::GetSoundEffectPlayer() const {
    return engine_ ? engine_->GetSoundEffectPlayer() : smart_ptr<CSoundListPlayer>();
}

void CSceneStartup::OnMove(CPlane* surface) {
    systemData_.OnFrame(Vars(), Flags());
    for (;;) {
        inner_->OnMove(surface);
        if (restoreCursor_) {
            ShowArrowCursor();
            restoreCursor_ = false;
        }
        if (!inner_->IsEnd()) {
            engine_->GetSoundEffectPlayer()->OnMove();
            return;
        }
        engine_->ResetLayers();
        CSceneFactory& factory = FactoryOf(*inner_);
        smart_ptr<CSerialize> result = gameData_->DispatchMessage(factory.GetMessage());
        result->SetStoring(false);
        std::int32_t next = kQuitScene;
        if (result->GetBuffer().size() >= 4) result->Serialize(next);
        nextScene_ = next;
        if (nextScene_ == kQuitScene) {
            gameMain->Close();
            return;
        }
        result->SetStoring(false);
        factory.SetMessage(result);
        inner_->JumpScene(nextScene_);
        ShowWaitCursor();
        restoreCursor_ = true;
    }
}

void CSceneStartup::SaveOnLeave() {
    if (smart_ptr<CSoundPlayer> music = GetMusicPlayer()) music->Stop();
    // The page read last is in the resume slot before the game goes.
    GetResumeSaveWriter()->Flush();
    if (!systemDataLoaded_ || !gameData_ || !gameData_->GetFlagTable()) return;
    systemData_.Save(Vars(), Flags());
}

// The system cursor stays hidden for the whole run (the frame loop draws its
// own), so the wait and arrow shapes have nothing to show; the restore flag
// still follows each jump.
void CSceneStartup::ShowWaitCursor() {}
void CSceneStartup::ShowArrowCursor() {}

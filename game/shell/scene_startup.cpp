#include "game/shell/scene_startup.h"

#include "frame/serialize.h"
#include "game/shell/automation.h"
#include "game/shell/game_main.h"
#include "game/shell/scene_factory.h"
#include "sound/sound_stream_factory.h"

namespace {

// The first message: {38, 2}, read by the dispatcher as "go to scene 2".
smart_ptr<CSerialize> FirstMessage() {
    smart_ptr<CSerialize> message;
    message.Add(new CSerialize);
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
    // The engine and the part group hold each other: both handles are cut
    // before anything is released. SCENARIO ENGINE SEAM: the engine's handle
    // to the part group is cut here too.
    if (gameData_) gameData_->GetPartGroup()->engine.Release();
    try {
        SaveOnLeave();
    } catch (...) {
        // A destructor that runs while an exception unwinds must not throw;
        // the data is lost only when the tables themselves are gone.
    }
    soundEffects_.Release();
    musicPlayer_.Release();
    varTable_.Release();
    gameData_.Release();
    inner_.Release();
}

// The game main's flag table, reached through the game data that shares it:
// it stays reachable while the game main releases its own handle.
CFlagTable& CSceneStartup::Flags() const { return *gameData_->GetFlagTable(); }

void CSceneStartup::OnDraw(CPlane* surface) { inner_->OnDraw(surface); }

void CSceneStartup::OnInit() {
    inner_.Release();
    inner_.Add(new CSceneControl);
    inner_->SetTraceKind("scene");
    gameData_.Release();
    gameData_.Add(new CGameData);
    varTable_.Release();
    varTable_.Add(new CVarTable);

    inner_->SetSceneFactory(gameMain->GetSceneControl()->GetSceneFactory());

    varTable_->Reset();
    gameMain->GetFlagTable()->Reset();
    gameData_->SetVarTable(varTable_);
    gameData_->SetFlagTable(gameMain->GetFlagTable());

    CreateEngineObjects();
    // SCENARIO ENGINE SEAM: the part group gets the engine and wires its
    // shared parts (CPartGroup::WireSharedParts), and the engine gets the
    // part group.
    CPartGroup& group = *gameData_->GetPartGroup();
    group.SetGameMain(gameMain);
    group.SetScreen(gameMain->GetScreen().get());
    group.SetGameSystem(gameMain->GetGameSystem().get());

    Vars().SetDefaultSettings();
    LoadSystemData(Flags());
    Flags().At(101) = gameMain->ApplyScreenModeFlag();
    Vars().ApplyLoadedSettings();

    restoreCursor_ = false;
    nextScene_ = kQuitScene;
    Flags().At(4) = 0;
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
    // SCENARIO ENGINE SEAM: the engine is made here and given the message
    // text, the two sound players below, five plane lists, the popup's
    // picture and text lists, the name-plate list, the fade factory, the
    // sound factory, the keyboard and the mouse; it then reads
    // "cfg/layout_define.txt" and the lists get their cache maxima. Until the
    // engine exists this scene keeps the sound players itself.
    ShowWaitCursor();
    musicPlayer_.Release();
    musicPlayer_.Add(new CSoundPlayer(gameMain->GetVolumeMixer()));
    soundEffects_.Release();
    soundEffects_.Add(new CSoundListPlayer);

    // Both players make their sounds through the game main's factory, which
    // outlives them.
    smart_ptr<CSoundFactory> factory = borrow(&gameMain->GetSoundFactory());
    soundEffects_->SetFactory(factory);
    // Ogg Vorbis files are read by the plug-in's class, made by name.
    factory->GetStreamFactory()->GetExtensionTable()->SetString("ogg", "Tesk.brauKit.Plugin.CVorbisStream");
    musicPlayer_->SetFactory(factory);
    musicPlayer_->SetStreamMode(true);
    ShowArrowCursor();

    soundEffects_->SetCacheMax(10);
    musicPlayer_->SetCacheMax(1);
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
            soundEffects_->OnMove();
            return;
        }
        // SCENARIO ENGINE SEAM: the engine's layers are reset here.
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
    if (musicPlayer_) musicPlayer_->Stop();
    if (!gameData_ || !gameData_->GetFlagTable()) return;
    systemData_.Save(Vars(), Flags());
}

// The system cursor stays hidden for the whole run (the frame loop draws its
// own), so the wait and arrow shapes have nothing to show; the restore flag
// still follows each jump.
void CSceneStartup::ShowWaitCursor() {}
void CSceneStartup::ShowArrowCursor() {}

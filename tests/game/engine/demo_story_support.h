#pragma once
// The demo story's engine as a reader meets it: the real engine with the
// real message text and fonts, picture lists filled by the layout
// configuration, sound lists whose sounds write a log, game variables and
// system flags. Next() goes on as the reader does, Frames(n) runs the
// picture's steps and draws between messages.

#include <string>
#include <vector>

#include "frame/mouse.h"
#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/shell/game_data.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/story_engine_fixture.h"

class DemoStory {
public:
    DemoStory() {
        varTable = MakeSmart<CVarTable>();
        flagTable = MakeSmart<CFlagTable>();
        data.SetVarTable(varTable);
        data.SetFlagTable(flagTable);
        vars = data.GetGameVars();
        vars->SetFlag(106, 1);
        engine.SetGameVars(vars);

        for (PlaneList which : kPlaneLists) {
            smart_ptr<CPlaneLoaderEx> list;
            list = MakeSmart<CPlaneLoaderEx>();
            engine.SetPlaneList(which, list);
        }
        soundEffects = MakeSmart<CSoundListPlayer>();
        soundEffects->SetFactory(MakeSmart<LoggingFactory>(&seLog));
        music = MakeSmart<CSoundPlayer>();
        music->SetFactory(MakeSmart<LoggingFactory>(&bgmLog));
        engine.SetSoundEffectPlayer(soundEffects);
        engine.SetMusicPlayer(music);
        engine.SetSoundFactory(MakeSmart<LoggingFactory>(&voiceLog));

        smart_ptr<CPlaneLoaderEx> popupPictures;
        popupPictures = MakeSmart<CPlaneLoaderEx>();
        smart_ptr<CTextLoader> popupTexts;
        popupTexts = MakeSmart<CTextLoader>(&bound.screen);
        engine.GetPopup()->SetPictureList(popupPictures);
        engine.GetPopup()->SetTextList(popupTexts);
        smart_ptr<CTextLoader> names;
        names = MakeSmart<CTextLoader>(&bound.screen);
        engine.SetNamePlateList(names);
        mouse = MakeSmart<CMouse>();
        engine.SetMouse(mouse);

        renderer = new CScenarioTextRenderer;
        renderer->SetScreen(&bound.screen);
        engine.SetTextObject(smart_ptr<CHtmlText>(renderer, true));
        target->CreateSurface(640, 480, Xrgb8888);
    }

    // The frames a reader spends on a message: the picture's steps and
    // draws, as the reading mode runs them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            reading::MovePicture(engine, &target, false);
            soundEffects->OnMove();
            reading::DrawPicture(engine, &target, false);
            engine.DrawMessageWindow(&target);
            engine.DrawNamePlate(&target, engine.GetNameString());
            engine.DrawMessageText(&target);
        }
    }

    // Goes on as the reader does: the next message, or the scenario a jump
    // or a choice asked for. Returns what AdvanceMessage or StartScenario
    // gave.
    MessageStep Next() {
        Frames(20);
        if (engine.IsScenarioChanged()) {
            const std::string path = engine.GetScenarioName();
            started.push_back(path);
            return engine.StartScenario(path);
        }
        return engine.AdvanceMessage(false);
    }

    BoundScreen bound;
    CGameData data;
    smart_ptr<CVarTable> varTable;
    smart_ptr<CFlagTable> flagTable;
    smart_ptr<CGameVars> vars;
    std::string seLog, bgmLog, voiceLog;
    smart_ptr<CSoundListPlayer> soundEffects;
    smart_ptr<CSoundPlayer> music;
    smart_ptr<CMouse> mouse;
    CScenarioEngine engine;
    CScenarioTextRenderer* renderer = nullptr;
    CPlane target;
    std::vector<std::string> started;
};

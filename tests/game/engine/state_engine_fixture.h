#pragma once
// A scenario engine on a scratch folder for the state record's capture and
// restore and for the save manager: a three-message scenario and a second
// one, numbered lists of known lengths (backgrounds 6, characters 8, popup
// pictures 4, popup texts 4, name plates 3, music 6), game variables, and a
// music player that records what it would play.

#include <gtest/gtest.h>

#include <string>

#include "frame/smart_ptr.h"
#include "game/engine/html_text.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/scenario_state.h"
#include "game/engine/text_source.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "tests/frame/file_test_support.h"
#include "tests/game/engine/engine_probe.h"

// A message text that lays out without a screen.
class QuietText : public CHtmlText {
public:
    void DrawGlyph(const CTextSource&, int, int, int) override {}
    void DrawRuby(const CTextSource&, int, int, int) override {}
    void PrepareSurface(int, int) override {}
    int MeasureCharacter(const CTextSource&, int, int* width, int* height) override {
        *width = 14, *height = 28;
        return 0;
    }
};

class StateEngineFixture : public ::testing::Test {
protected:
    static constexpr const char* kStory = "scenario/story.html";
    static constexpr const char* kOther = "scenario/other.html";
    static constexpr const char* kStoryText = "<html><body>one<HR>two<HR>three<HR></body></html>";

    void SetUp() override {
        flags = MakeSmart<CFlagTable>();
        vars = MakeSmart<CVarTable>();
        data.SetFlagTable(flags);
        data.SetVarTable(vars);
        folder.Put(kStory, kStoryText);
        folder.Put(kOther, "<html><body>elsewhere<HR>and on<HR></body></html>");
        folder.Put("scenario/1-02.html", "<html><body>a new game<HR></body></html>");
        WriteList("cfg/bg.txt", "bg", 6);
        WriteList("cfg/chara.txt", "ch", 8);
        WriteList("cfg/popup_pictures.txt", "pp", 4);
        WriteList("cfg/popup_texts.txt", "text ", 4);
        WriteList("cfg/names.txt", "name ", 3);
        WriteList("cfg/bgm.txt", "bgm", 6);
        engine = MakeEngine();
    }

    void WriteList(const std::string& file, const std::string& stem, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += stem + std::to_string(i) + ".bmp\r\n";
        folder.Put(file, text);
    }

    // An engine with every list set up and no scenario started.
    smart_ptr<CScenarioEngine> MakeEngine() {
        auto e = MakeSmart<CScenarioEngine>();
        e->SetTextObject(MakeSmart<QuietText>());
        e->SetGameVars(MakeSmart<CGameVars>(&data));
        auto bg = MakeSmart<CPlaneLoaderEx>(), chara = MakeSmart<CPlaneLoaderEx>(),
             popupPictures = MakeSmart<CPlaneLoaderEx>();
        EXPECT_EQ(bg->Set("cfg/bg.txt"), 0);
        EXPECT_EQ(chara->Set("cfg/chara.txt"), 0);
        EXPECT_EQ(popupPictures->Set("cfg/popup_pictures.txt"), 0);
        e->SetPlaneList(PlaneList::kBackground, bg);
        e->SetPlaneList(PlaneList::kCharacter, chara);
        auto popupTexts = MakeSmart<CTextLoader>(nullptr), names = MakeSmart<CTextLoader>(nullptr);
        EXPECT_EQ(popupTexts->Set("cfg/popup_texts.txt"), 0);
        EXPECT_EQ(names->Set("cfg/names.txt"), 0);
        e->GetPopup()->SetPictureList(popupPictures);
        e->GetPopup()->SetTextList(popupTexts);
        e->SetNamePlateList(names);
        auto music = MakeSmart<CSoundPlayer>();
        EXPECT_EQ(music->Set("cfg/bgm.txt"), 0);
        music->SetEnable(false);  // records the music without making sounds
        e->SetMusicPlayer(music);
        return e;
    }

    CGameVars& Vars() { return *engine->GetGameVars(); }

    // A position inside the story: its first message advanced `advances` times.
    void StartStory(int advances) {
        ASSERT_EQ(engine->StartScenario(kStory), MessageStep::kShown);
        for (int i = 0; i < advances; ++i) engine->AdvanceMessage(false);
    }

    // Dresses the engine's picture, music, popups and variables.
    void Dress(CScenarioEngine& e) {
        Probe(e).bgNumber = 3;
        Probe(e).charaNumber = {2, 5, -1};
        Probe(e).charaFade[0].current = 256;
        Probe(e).charaFade[1].current = 200;
        Probe(e).charaFade[1].down = true;  // leaving
        Probe(e).slotOrder = {1, 0, -1};
        Probe(e).nameString = 2;
        e.PlayBgm(4, false);
        e.GetPopup()->AddText(1, 10, 20, 0, 0, 255, 8);
        e.GetPopup()->AddPicture(3, 30, 40, 0, 0, 255, 8);
        e.GetPopup()->AddPicture(0, 50, 60, 0, 0, 255, 8);
        e.GetPopup()->Close(0, CPopupItem::kPicture, 0);  // closing: not kept
        e.GetGameVars()->SetVar(0, 7);
        e.GetGameVars()->SetVar(46, 1);
        e.GetGameVars()->SetVar(249, 200);
    }

    // The committed text position of the engine's message text.
    static int TextPosition(CScenarioEngine& e) { return e.GetTextObject()->committed.GetPosition(); }

    ScratchFolder folder;
    CGameData data;
    smart_ptr<CFlagTable> flags;
    smart_ptr<CVarTable> vars;
    smart_ptr<CScenarioEngine> engine;
};

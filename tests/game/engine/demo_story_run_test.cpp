// The demo story run through the real engine on the demo content morvel-demo
// writes: the layout configuration, the lists, the scenario files and the
// real message text with its fonts. Message by message the test checks what
// the commands did, follows the jumps and both choices, and reaches the end
// of the story; every frame between messages the picture is updated and
// drawn.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/engine/backlog.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_data.h"
#include "game/shell/plane_loader.h"
#include "game/shell/scenario_text_renderer.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "sound/sound_list_player.h"
#include "tests/game/engine/demo_content_support.h"
#include "tests/game/engine/story_engine_fixture.h"

namespace {

class DemoStory {
public:
    DemoStory() {
        varTable.Add(new CVarTable);
        flagTable.Add(new CFlagTable);
        data.SetVarTable(varTable);
        data.SetFlagTable(flagTable);
        vars = data.GetGameVars();
        vars->SetFlag(106, 1);
        engine.SetGameVars(vars);

        for (int i = 0; i < 5; ++i) {
            smart_ptr<CPlaneLoaderEx> list;
            list.Add(new CPlaneLoaderEx);
            engine.SetPlaneList(i, list);
        }
        soundEffects.Add(new CSoundListPlayer);
        soundEffects->SetFactory(smart_ptr<CSoundFactory>(new LoggingFactory(&seLog), true));
        music.Add(new CSoundPlayer);
        music->SetFactory(smart_ptr<CSoundFactory>(new LoggingFactory(&bgmLog), true));
        engine.SetSoundEffectPlayer(soundEffects);
        engine.SetMusicPlayer(music);
        engine.SetSoundFactory(smart_ptr<CSoundFactoryBase>(new LoggingFactory(&voiceLog), true));

        smart_ptr<CPlaneLoaderEx> popupPictures;
        popupPictures.Add(new CPlaneLoaderEx);
        smart_ptr<CTextLoader> popupTexts;
        popupTexts.Add(new CTextLoader(&bound.screen));
        engine.popup->SetPictureList(popupPictures);
        engine.popup->SetTextList(popupTexts);
        smart_ptr<CTextLoader> names;
        names.Add(new CTextLoader(&bound.screen));
        engine.SetNamePlateList(names);
        mouse.Add(new CMouse);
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
            engine.UpdateBackground(&target);
            engine.StepEffects(&target, 0);
            engine.UpdateStandCharacters(&target);
            engine.popup->Update(target.get());
            engine.StepEffects(&target, 8);
            soundEffects->OnMove();
            engine.DrawBackground(&target, 1);
            engine.DrawEffects(&target, 0);
            engine.DrawStandCharacters(&target, 1);
            engine.popup->Draw(target.get());
            engine.DrawEffects(&target, 8);
            engine.DrawMessageWindow(&target);
            engine.DrawNamePlate(&target, engine.nameString);
            engine.DrawMessageText(&target);
        }
    }

    // Goes on as the reader does: the next message, or the scenario a jump
    // or a choice asked for. Returns what AdvanceMessage or StartScenario
    // gave.
    int Next() {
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

void PlayThrough(int choice) {
    SCOPED_TRACE(choice);
    std::string why;
    auto folder = WriteDemoContent(&why);
    if (!folder) GTEST_SKIP() << why;
    DemoStory s;
    ASSERT_EQ(s.engine.LoadConfig("cfg/layout_define.txt"), 0);
    EXPECT_EQ(s.engine.startScene, "scenario/demo_start.html");
    EXPECT_GE(s.engine.GetPlaneList(1)->GetCount(), 3) << "#SC_DEFINE";
    EXPECT_GE(s.engine.popup->GetTextList()->GetCount(), 1) << "#POPUPTEXT_DEFINE";
    EXPECT_GE(s.engine.GetNamePlateList()->GetCount(), 3) << "#POPUPNAME_DEFINE";

    // The room.
    ASSERT_EQ(s.engine.StartScenario(""), 0);
    EXPECT_EQ(s.engine.bgNumber, 1);
    EXPECT_EQ(s.music->GetCurrent(), 0);
    EXPECT_TRUE(s.music->IsLoop());
    EXPECT_EQ(s.vars->GetFlag(1000), 1);
    EXPECT_EQ(s.engine.backLog->GetCount(), 1);

    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.charaNumber[1], 0);
    EXPECT_EQ(s.engine.nameString, 0);
    EXPECT_EQ(s.engine.charaFade[1].current, 0) << "entering with an effect";
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.slotOrder, (std::array<int, 3>{0, 1, -1}));
    EXPECT_EQ(s.soundEffects->m_countdown[3], -2);
    const int backlogBefore = s.engine.backLog->GetCount();
    ASSERT_EQ(s.Next(), 0);
    EXPECT_TRUE(s.renderer->glyphBoxes.empty()) << "a message of commands only";
    EXPECT_EQ(s.engine.backLog->GetCount(), backlogBefore);
    EXPECT_EQ(s.engine.slotOrder, (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(s.engine.gameOptions[0], 1);
    EXPECT_EQ(s.engine.reveal.start, 4);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.reveal.current, 4) << "revealed from the read position";
    EXPECT_EQ(s.vars->GetVar(1), 3);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.previousChara[0], 1);
    EXPECT_EQ(s.engine.charaNumber[0], 2);
    EXPECT_EQ(s.engine.charaNumber[2], -1);
    EXPECT_EQ(s.engine.popup->GetItems().size(), 2u);
    EXPECT_EQ(s.engine.popup->GetTextList()->GetFontSize(), 24);
    EXPECT_EQ(s.engine.nameString, -1);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_TRUE(s.engine.effectSlots[8].visible);
    EXPECT_TRUE(s.engine.charaFade[1].down);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_FALSE(s.engine.effects[8]);
    EXPECT_EQ(s.engine.bgNumber, 0);
    EXPECT_EQ(s.engine.bgEffect, 54);
    EXPECT_EQ(s.music->GetCurrent(), -1);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.bgNumber, 3);
    EXPECT_EQ(s.vars->GetFlag(1100), 1) << "the event picture is a CG";
    EXPECT_EQ(s.vars->GetVar(70), 1) << "selectflag made no jump";
    EXPECT_FALSE(s.engine.IsScenarioChanged());
    ASSERT_EQ(s.Next(), 0);
    EXPECT_TRUE(s.engine.IsScenarioChanged());
    EXPECT_EQ(s.vars->GetVar(71), 0) << "the tags after the jump did not run";

    // The park.
    s.bgmLog.clear();
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.scenarioPath, "scenario/demo_park.html");
    EXPECT_EQ(s.engine.bgNumber, 2);
    EXPECT_EQ(s.music->GetCurrent(), 1);
    EXPECT_EQ(s.bgmLog, "") << "the music that plays goes on";
    ASSERT_EQ(s.Next(), 0);
    EXPECT_TRUE(s.engine.scriptAutoPlay);
    EXPECT_EQ(s.vars->GetFlag(124), 60);
    ASSERT_EQ(s.Next(), 0);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_FALSE(s.engine.scriptAutoPlay);
    EXPECT_TRUE(s.engine.inTextChoice);
    EXPECT_EQ(s.vars->GetVar(60), 1);
    EXPECT_EQ(s.vars->GetVar(61), 1);
    ASSERT_EQ(s.Next(), 0);
    ASSERT_EQ(s.engine.choices.size(), 2u);
    EXPECT_EQ(s.engine.choices[0].text, "demo_river");
    EXPECT_EQ(s.engine.choices[1].text, "demo_hill");

    // The choice mode loads the chosen scenario.
    s.engine.LoadScenario(s.engine.choices[static_cast<std::size_t>(choice)].text);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.scenarioPath, choice == 0 ? "scenario/demo_river.html" : "scenario/demo_hill.html");
    ASSERT_EQ(s.Next(), 0);
    EXPECT_TRUE(s.engine.IsScenarioChanged()) << "goscene";
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.engine.scenarioPath, "scenario/demo_end.html");
    EXPECT_EQ(s.engine.charaFade[0].current, 256);
    EXPECT_TRUE(s.engine.charaFade[0].down);
    EXPECT_EQ(s.engine.charaNumber[1], -1);
    EXPECT_EQ(s.music->GetCurrent(), -1);
    ASSERT_EQ(s.Next(), 0);
    EXPECT_EQ(s.music->GetCurrent(), 0);
    EXPECT_FALSE(s.music->IsLoop());
    EXPECT_FALSE(s.engine.stopped);
    EXPECT_EQ(s.Next(), 2) << "the end of the story";
    EXPECT_TRUE(s.engine.stopped);
    EXPECT_EQ(s.started, (std::vector<std::string>{"scenario/demo_park.html",
                                                   choice == 0 ? "scenario/demo_river.html"
                                                               : "scenario/demo_hill.html",
                                                   "scenario/demo_end.html"}));
}

TEST(DemoStoryRun, TheStoryRunsToItsEndByTheRiver) { PlayThrough(0); }

TEST(DemoStoryRun, TheStoryRunsToItsEndOverTheHill) { PlayThrough(1); }

}  // namespace

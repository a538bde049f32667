#pragma once
// The tests' view of the scenario engine's private state: each member
// refers to the engine's member of the same name, so a test sets up or
// checks a state that no operation of the engine reaches directly.
//   Probe(engine).bgNumber = 2;

#include "game/engine/scenario_engine.h"

struct ScenarioEngineProbe {
    explicit ScenarioEngineProbe(CScenarioEngine& e)
        : choices(e.choices),
          choiceAskers(e.choiceAskers),
          stateHistory(e.stateHistory),
          choiceHistory(e.choiceHistory),
          restoring(e.restoring),
          baseMode(e.baseMode),
          scriptAutoPlay(e.scriptAutoPlay),
          historySwitch(e.historySwitch),
          voiceStatus(e.voiceStatus),
          backlogColor(e.backlogColor),
          messageX(e.messageX),
          messageY(e.messageY),
          reveal(e.reveal),
          windowParts(e.windowParts),
          bgNumber(e.bgNumber),
          bgFade(e.bgFade),
          bgEffect(e.bgEffect),
          previousBg(e.previousBg),
          bgRestored(e.bgRestored),
          namePlateX(e.namePlateX),
          namePlateY(e.namePlateY),
          faceMarkX(e.faceMarkX),
          faceMarkY(e.faceMarkY),
          faceMarkSet(e.faceMarkSet),
          charaNumber(e.charaNumber),
          charaFade(e.charaFade),
          charaEffect(e.charaEffect),
          previousChara(e.previousChara),
          slotOrder(e.slotOrder),
          autoAllowed(e.autoAllowed),
          autoOn(e.autoOn),
          messageShown(e.messageShown),
          bgmNumber(e.bgmNumber),
          bgmLoop(e.bgmLoop),
          effects(e.effects),
          effectSlots(e.effectSlots),
          gameOptions(e.gameOptions),
          inTextChoice(e.inTextChoice),
          inTextChoiceCursor(e.inTextChoiceCursor),
          startScene(e.startScene),
          configProblem(e.configProblem),
          configGap(e.configGap),
          skipFrames(e.skipFrames),
          autoPlayFrames(e.autoPlayFrames),
          messageSpeeds(e.messageSpeeds),
          speedButtonParams(e.speedButtonParams),
          stopped(e.stopped),
          scenarioChanged(e.scenarioChanged),
          pendingScenario(e.pendingScenario),
          jumpAsker(e.jumpAsker),
          jumpTooLong(e.jumpTooLong),
          previousScenarioPath(e.previousScenarioPath),
          jumpPageAdded(e.jumpPageAdded),
          nameString(e.nameString),
          defaultTextState(e.defaultTextState),
          musicPlayer(e.musicPlayer),
          soundEffects(e.soundEffects),
          soundFactory(e.soundFactory),
          mouse(e.mouse),
          key(e.key),
          planeLists(e.planeLists),
          backLog(e.backLog),
          marks(e.marks),
          fadeFactory(e.fadeFactory),
          popup(e.popup),
          mesNext(e.mesNext),
          mesNextPictures(e.mesNextPictures),
          buttons(e.buttons),
          buttonPictures(e.buttonPictures),
          screenTitle(e.screenTitle),
          screenTitlePictures(e.screenTitlePictures),
          gameVars(e.gameVars),
          selectButtons(e.selectButtons),
          tutorialTexts(e.tutorialTexts),
          namePlates(e.namePlates),
          scenarioPath(e.scenarioPath),
          scenarioText(e.scenarioText),
          scenarioUtf8(e.scenarioUtf8),
          messageText(e.messageText),
          currentVoice(e.currentVoice),
          partGroup(e.partGroup),
          modeControl(e.modeControl) {}

    decltype(CScenarioEngine::choices)& choices;
    decltype(CScenarioEngine::choiceAskers)& choiceAskers;
    decltype(CScenarioEngine::stateHistory)& stateHistory;
    decltype(CScenarioEngine::choiceHistory)& choiceHistory;
    decltype(CScenarioEngine::restoring)& restoring;
    decltype(CScenarioEngine::baseMode)& baseMode;
    decltype(CScenarioEngine::scriptAutoPlay)& scriptAutoPlay;
    decltype(CScenarioEngine::historySwitch)& historySwitch;
    decltype(CScenarioEngine::voiceStatus)& voiceStatus;
    decltype(CScenarioEngine::backlogColor)& backlogColor;
    decltype(CScenarioEngine::messageX)& messageX;
    decltype(CScenarioEngine::messageY)& messageY;
    decltype(CScenarioEngine::reveal)& reveal;
    decltype(CScenarioEngine::windowParts)& windowParts;
    decltype(CScenarioEngine::bgNumber)& bgNumber;
    decltype(CScenarioEngine::bgFade)& bgFade;
    decltype(CScenarioEngine::bgEffect)& bgEffect;
    decltype(CScenarioEngine::previousBg)& previousBg;
    decltype(CScenarioEngine::bgRestored)& bgRestored;
    decltype(CScenarioEngine::namePlateX)& namePlateX;
    decltype(CScenarioEngine::namePlateY)& namePlateY;
    decltype(CScenarioEngine::faceMarkX)& faceMarkX;
    decltype(CScenarioEngine::faceMarkY)& faceMarkY;
    decltype(CScenarioEngine::faceMarkSet)& faceMarkSet;
    decltype(CScenarioEngine::charaNumber)& charaNumber;
    decltype(CScenarioEngine::charaFade)& charaFade;
    decltype(CScenarioEngine::charaEffect)& charaEffect;
    decltype(CScenarioEngine::previousChara)& previousChara;
    decltype(CScenarioEngine::slotOrder)& slotOrder;
    decltype(CScenarioEngine::autoAllowed)& autoAllowed;
    decltype(CScenarioEngine::autoOn)& autoOn;
    decltype(CScenarioEngine::messageShown)& messageShown;
    decltype(CScenarioEngine::bgmNumber)& bgmNumber;
    decltype(CScenarioEngine::bgmLoop)& bgmLoop;
    decltype(CScenarioEngine::effects)& effects;
    decltype(CScenarioEngine::effectSlots)& effectSlots;
    decltype(CScenarioEngine::gameOptions)& gameOptions;
    decltype(CScenarioEngine::inTextChoice)& inTextChoice;
    decltype(CScenarioEngine::inTextChoiceCursor)& inTextChoiceCursor;
    decltype(CScenarioEngine::startScene)& startScene;
    decltype(CScenarioEngine::configProblem)& configProblem;
    decltype(CScenarioEngine::configGap)& configGap;
    decltype(CScenarioEngine::skipFrames)& skipFrames;
    decltype(CScenarioEngine::autoPlayFrames)& autoPlayFrames;
    decltype(CScenarioEngine::messageSpeeds)& messageSpeeds;
    decltype(CScenarioEngine::speedButtonParams)& speedButtonParams;
    decltype(CScenarioEngine::stopped)& stopped;
    decltype(CScenarioEngine::scenarioChanged)& scenarioChanged;
    decltype(CScenarioEngine::pendingScenario)& pendingScenario;
    decltype(CScenarioEngine::jumpAsker)& jumpAsker;
    decltype(CScenarioEngine::jumpTooLong)& jumpTooLong;
    decltype(CScenarioEngine::previousScenarioPath)& previousScenarioPath;
    decltype(CScenarioEngine::jumpPageAdded)& jumpPageAdded;
    decltype(CScenarioEngine::nameString)& nameString;
    decltype(CScenarioEngine::defaultTextState)& defaultTextState;
    decltype(CScenarioEngine::musicPlayer)& musicPlayer;
    decltype(CScenarioEngine::soundEffects)& soundEffects;
    decltype(CScenarioEngine::soundFactory)& soundFactory;
    decltype(CScenarioEngine::mouse)& mouse;
    decltype(CScenarioEngine::key)& key;
    decltype(CScenarioEngine::planeLists)& planeLists;
    decltype(CScenarioEngine::backLog)& backLog;
    decltype(CScenarioEngine::marks)& marks;
    decltype(CScenarioEngine::fadeFactory)& fadeFactory;
    decltype(CScenarioEngine::popup)& popup;
    decltype(CScenarioEngine::mesNext)& mesNext;
    decltype(CScenarioEngine::mesNextPictures)& mesNextPictures;
    decltype(CScenarioEngine::buttons)& buttons;
    decltype(CScenarioEngine::buttonPictures)& buttonPictures;
    decltype(CScenarioEngine::screenTitle)& screenTitle;
    decltype(CScenarioEngine::screenTitlePictures)& screenTitlePictures;
    decltype(CScenarioEngine::gameVars)& gameVars;
    decltype(CScenarioEngine::selectButtons)& selectButtons;
    decltype(CScenarioEngine::tutorialTexts)& tutorialTexts;
    decltype(CScenarioEngine::namePlates)& namePlates;
    decltype(CScenarioEngine::scenarioPath)& scenarioPath;
    decltype(CScenarioEngine::scenarioText)& scenarioText;
    decltype(CScenarioEngine::scenarioUtf8)& scenarioUtf8;
    decltype(CScenarioEngine::messageText)& messageText;
    decltype(CScenarioEngine::currentVoice)& currentVoice;
    decltype(CScenarioEngine::partGroup)& partGroup;
    decltype(CScenarioEngine::modeControl)& modeControl;
};

inline ScenarioEngineProbe Probe(CScenarioEngine& engine) { return ScenarioEngineProbe(engine); }
// A test that holds the engine read-only reads through the same view.
inline ScenarioEngineProbe Probe(const CScenarioEngine& engine) {
    return ScenarioEngineProbe(const_cast<CScenarioEngine&>(engine));
}

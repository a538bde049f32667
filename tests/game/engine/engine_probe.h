/*
 * Binds a set of references straight to a CScenarioEngine's fields, so reading one gives the
 * engine's present value and assigning to one changes the engine at once. Probe() builds the set
 * on the spot from a non-const engine, and nothing is copied out or written back later. The
 * scenario's text is the exception: it goes in through the engine's own AdoptScenarioText, and its
 * line index comes out read-only. The engine must outlive both the probe and any reference taken
 * from it.
 */
#pragma once
// The tests' view of the scenario engine's private state: each member
// refers to the engine's member of the same name, so a test sets up or
// checks a state that no operation of the engine reaches directly. Where
// the engine has a getter or an operation for it, a test goes through that
// instead; only the members some test still needs are listed.
//   Probe(engine).bgNumber = 2;

#include "game/engine/scenario_engine.h"

// The private members can be named here only if CScenarioEngine grants this struct friendship, so
// renaming the struct means changing that grant too. With reference members a probe can be copied
// but not assigned; a copy refers to the same engine.
struct ScenarioEngineProbe {
    // References cannot be bound later, so a new member needs both a declaration below and an
    // entry here. Initialization runs in declaration order, whatever the order of this list; keep
    // the two alike.
    explicit ScenarioEngineProbe(CScenarioEngine& e)
        : choices(e.choices),
          stateHistory(e.stateHistory),
          choiceHistory(e.choiceHistory),
          restoring(e.restoring),
          scriptAutoPlay(e.scriptAutoPlay),
          historySwitch(e.historySwitch),
          voiceStatus(e.voiceStatus),
          backlogColor(e.backlogColor),
          reveal(e.reveal),
          windowParts(e.windowParts),
          bgNumber(e.bgNumber),
          bgFade(e.bgFade),
          bgEffect(e.bgEffect),
          previousBg(e.previousBg),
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
          effects(e.effects),
          effectSlots(e.effectSlots),
          gameOptions(e.gameOptions),
          inTextChoice(e.inTextChoice),
          inTextChoiceCursor(e.inTextChoiceCursor),
          startScene(e.startScene),
          skipFrames(e.skipFrames),
          autoPlayFrames(e.autoPlayFrames),
          stopped(e.stopped),
          jumpTooLong(e.jumpTooLong),
          nameString(e.nameString),
          defaultTextState(e.defaultTextState),
          backLog(e.backLog),
          popup(e.popup),
          buttons(e.buttons),
          screenTitle(e.screenTitle),
          scenarioPath(e.scenarioPath),
          messageText(e.messageText),
          currentVoice(e.currentVoice),
          partGroup(e.partGroup),
          modeControl(e.modeControl),
          engine_(e) {}

    // Makes the bytes (a 0 byte is added) the loaded scenario's text.
    void SetScenarioText(const std::string& bytes) {
        // Copying by iterators keeps 0 bytes inside the string, which a copy through c_str() would
        // stop at.
        std::vector<char> text(bytes.begin(), bytes.end());
        // Added even when the bytes already end in 0: "ab" becomes three bytes, and an empty
        // string becomes a single 0.
        text.push_back('\0');
        engine_.AdoptScenarioText(std::move(text));
    }
    // The line index of the loaded text.
    const LineIndex& ScenarioLines() const { return engine_.scenarioLines; }

    // decltype takes each type from the engine's own declaration, so a changed type there needs no
    // edit here, while a renamed or removed member stops the build.
    decltype(CScenarioEngine::choices)& choices;
    decltype(CScenarioEngine::stateHistory)& stateHistory;
    decltype(CScenarioEngine::choiceHistory)& choiceHistory;
    decltype(CScenarioEngine::restoring)& restoring;
    decltype(CScenarioEngine::scriptAutoPlay)& scriptAutoPlay;
    decltype(CScenarioEngine::historySwitch)& historySwitch;
    decltype(CScenarioEngine::voiceStatus)& voiceStatus;
    decltype(CScenarioEngine::backlogColor)& backlogColor;
    decltype(CScenarioEngine::reveal)& reveal;
    decltype(CScenarioEngine::windowParts)& windowParts;
    decltype(CScenarioEngine::bgNumber)& bgNumber;
    decltype(CScenarioEngine::bgFade)& bgFade;
    decltype(CScenarioEngine::bgEffect)& bgEffect;
    decltype(CScenarioEngine::previousBg)& previousBg;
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
    decltype(CScenarioEngine::effects)& effects;
    decltype(CScenarioEngine::effectSlots)& effectSlots;
    decltype(CScenarioEngine::gameOptions)& gameOptions;
    decltype(CScenarioEngine::inTextChoice)& inTextChoice;
    decltype(CScenarioEngine::inTextChoiceCursor)& inTextChoiceCursor;
    decltype(CScenarioEngine::startScene)& startScene;
    decltype(CScenarioEngine::skipFrames)& skipFrames;
    decltype(CScenarioEngine::autoPlayFrames)& autoPlayFrames;
    decltype(CScenarioEngine::stopped)& stopped;
    decltype(CScenarioEngine::jumpTooLong)& jumpTooLong;
    decltype(CScenarioEngine::nameString)& nameString;
    decltype(CScenarioEngine::defaultTextState)& defaultTextState;
    decltype(CScenarioEngine::backLog)& backLog;
    decltype(CScenarioEngine::popup)& popup;
    decltype(CScenarioEngine::buttons)& buttons;
    decltype(CScenarioEngine::screenTitle)& screenTitle;
    decltype(CScenarioEngine::scenarioPath)& scenarioPath;
    decltype(CScenarioEngine::messageText)& messageText;
    decltype(CScenarioEngine::currentVoice)& currentVoice;
    decltype(CScenarioEngine::partGroup)& partGroup;
    // The engine's own handle, not a copy: the teardown test assigns a new CAdvModeControl here
    // and then reaches it through GetModeControl().
    decltype(CScenarioEngine::modeControl)& modeControl;

private:
    CScenarioEngine& engine_;
};

// The returned temporary lasts until the end of the full expression, enough for
// Probe(engine).reveal.start; a reference bound to one of its members stays valid afterwards,
// since it names the engine's object.
inline ScenarioEngineProbe Probe(CScenarioEngine& engine) { return ScenarioEngineProbe(engine); }

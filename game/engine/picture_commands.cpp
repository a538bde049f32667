// Script commands that change the story picture: the background, the three
// standing characters, the sixteen effect slots, the popup window and the
// name plate. They only set the engine's state; the drawing steps
// (story_drawing.cpp) turn it into pixels frame by frame.

#include <algorithm>

#include "game/engine/command_table.h"
#include "game/engine/html_text.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "game/shell/game_vars.h"
#include "game/shell/plane_loader.h"
#include "game/shell/text_loader.h"
#include "game/transitions/fade.h"

namespace {

int CountOf(const smart_ptr<CPlaneLoaderEx>& list) { return list ? list->GetCount() : 0; }

bool InEffectTable(int i) { return i >= 0 && i < CScenarioEngine::kEffectSlots; }

}  // namespace

// The commands work on the engine's picture state.
struct CScenarioEngine::PictureCommands {
    static bool TransitionsOn(const CScenarioEngine& engine);
    static void ChangeBackground(CScenarioEngine& e, const CommandArgs& a);
    static void CharacterEnters(CScenarioEngine& e, const CommandArgs& a);
    static void CharacterLeaves(CScenarioEngine& e, const CommandArgs& a);
    static void EffectOn(CScenarioEngine& e);
    static void EffectCapturesBackground(CScenarioEngine& e, int i, int n);
    static bool Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a);
};

// Screen transitions are switched on in the settings.
bool CScenarioEngine::PictureCommands::TransitionsOn(const CScenarioEngine& engine) {
    return !engine.gameVars || engine.gameVars->GetFlag(flag::kTransitionsOn) != 0;
}

// "BGCG" n, optional e.
void CScenarioEngine::PictureCommands::ChangeBackground(CScenarioEngine& e, const CommandArgs& a) {
    e.previousBg = e.bgNumber;
    e.bgRestored = false;
    if (!a.given[0]) {
        e.bgNumber = -1;
        return;
    }
    const int n = a.n[0];
    const smart_ptr<CPlaneLoaderEx> list = e.GetPlaneList(0);
    if (n < 0 || n >= CountOf(list)) {
        if (n < 0) script::ReportRefused(e, "BGCG", "a negative background number shows no background");
        e.bgNumber = -1;
        return;
    }
    e.bgNumber = n;
    if (e.gameVars) e.gameVars->CheckCgSeen(list->GetName(n), true);
    if (!a.given[1] || !TransitionsOn(e)) {
        e.bgEffect = 0;
        e.bgFade.current = CScenarioEngine::kPhaseEnd;
    } else {
        e.bgEffect = a.n[1];
        e.bgFade.current = 0;
    }
}

// "StandCharaIn" c, s, optional e.
void CScenarioEngine::PictureCommands::CharacterEnters(CScenarioEngine& e, const CommandArgs& a) {
    const int c = a.n[0];
    const int s = a.n[1];
    if (s < 0 || s >= CScenarioEngine::kSlots) return;
    if (c < 0 || c >= CountOf(e.GetPlaneList(1))) {
        if (c < 0) script::ReportRefused(e, "StandCharaIn", "a negative character number");
        return;
    }
    // The slot comes first in the order: swapped with the first entry when
    // it is there already, else pushed in front of the others.
    auto found = std::find(e.slotOrder.begin(), e.slotOrder.end(), s);
    if (found != e.slotOrder.end()) {
        std::swap(*found, e.slotOrder[0]);
    } else {
        std::copy_backward(e.slotOrder.begin(), e.slotOrder.end() - 1, e.slotOrder.end());
        e.slotOrder[0] = s;
    }
    e.previousChara[s] = e.charaNumber[s];
    e.charaNumber[s] = c;
    if (!a.given[2] || !TransitionsOn(e)) {
        e.charaEffect[s] = 0;
        e.charaFade[s].current = CScenarioEngine::kPhaseEnd;
    } else {
        e.charaEffect[s] = a.n[2];
        e.charaFade[s].current = 0;
    }
    e.charaFade[s].down = false;
}

// "StandCharaOut" s, optional e.
void CScenarioEngine::PictureCommands::CharacterLeaves(CScenarioEngine& e, const CommandArgs& a) {
    const int s = a.n[0];
    if (s < 0 || s >= CScenarioEngine::kSlots) return;
    if (a.given[1] && TransitionsOn(e)) {
        // The character stays and fades out with the effect.
        e.charaEffect[s] = a.n[1];
        e.previousChara[s] = -1;
    } else {
        e.charaNumber[s] = -1;
        e.previousChara[s] = -1;
        e.charaEffect[s] = 0;
        e.charaFade[s].current = 0;
    }
    e.charaFade[s].down = true;
}

// "EFFECTON": the screen shake in effect slot 8.
void CScenarioEngine::PictureCommands::EffectOn(CScenarioEngine& e) {
    constexpr int kShake = 200;
    constexpr int kSlot = 8;
    CFade* fade = e.fadeFactory ? e.fadeFactory->Create(kShake) : CFade::Create(kShake);
    e.effects[kSlot] = smart_ptr<CFade>(fade, true);
    EffectSlot& slot = e.effectSlots[kSlot];
    slot.fadeId = kShake;
    slot.alpha.Set(0, 255, 10);
    slot.visible = true;
    slot.bgNumber = -1;
}

// "EFFECTBG" i, n: fade object i captures background picture n.
void CScenarioEngine::PictureCommands::EffectCapturesBackground(CScenarioEngine& e, int i, int n) {
    if (!InEffectTable(i) || !e.effects[i]) return;
    const smart_ptr<CPlaneLoaderEx> list = e.GetPlaneList(0);
    if (n < 0 || n >= CountOf(list)) {
        script::ReportRefused(e, "EFFECTBG", "the background number is not in the background list");
        return;
    }
    e.effects[i]->Capture(list->GetPlane(n));
    e.effectSlots[i].bgNumber = n;
}

bool script::RunPictureCommand(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    return CScenarioEngine::PictureCommands::Run(e, command, a);
}

bool CScenarioEngine::PictureCommands::Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    switch (command) {
        case ScriptCommand::kBGCG: ChangeBackground(e, a); return true;
        case ScriptCommand::kStandCharaIn: CharacterEnters(e, a); return true;
        case ScriptCommand::kStandCharaOut: CharacterLeaves(e, a); return true;
        case ScriptCommand::kEffectOn: EffectOn(e); return true;
        case ScriptCommand::kEffectChange:
            if (InEffectTable(a.n[0])) e.effectSlots[a.n[0]].alpha.Set(a.n[1], a.n[2], a.n[3]);
            return true;
        case ScriptCommand::kEffectOff:
            if (InEffectTable(a.n[0])) {
                e.effects[a.n[0]].Release();
                e.effectSlots[a.n[0]].visible = false;
            }
            return true;
        case ScriptCommand::kEffectBG: EffectCapturesBackground(e, a.n[0], a.n[1]); return true;
        case ScriptCommand::kTextIn:
        case ScriptCommand::kBMPIn:
            if (a.n[0] < 0) {
                script::ReportRefused(e, command == ScriptCommand::kTextIn ? "TextIn" : "BMPIn",
                                      "a negative popup number");
            } else if (e.popup && command == ScriptCommand::kTextIn) {
                e.popup->AddText(a.n[0], a.n[1], a.n[2], a.n[3], 0, 255, 8);
            } else if (e.popup) {
                e.popup->AddPicture(a.n[0], a.n[1], a.n[2], a.n[3], 0, 255, 8);
            }
            return true;
        case ScriptCommand::kTextOut:
            if (e.popup) e.popup->Close(a.n[0], CPopupItem::kText, a.n[1]);
            return true;
        case ScriptCommand::kBMPOut:
            if (e.popup) e.popup->Close(a.n[0], CPopupItem::kPicture, a.n[1]);
            return true;
        case ScriptCommand::kTextSize:
            // A size of 0 or less would make no font.
            if (a.n[0] <= 0) {
                script::ReportRefused(e, "TextSize", "a text size of 0 or less");
            } else if (a.n[0] > CHtmlText::kLargestFontSize) {
                script::ReportFontSizeBeyondBound(e, a.tag, "TextSize", "the command is ignored");
            } else if (e.popup && e.popup->GetTextList()) {
                e.popup->GetTextList()->SetFontSize(a.n[0]);
            }
            return true;
        case ScriptCommand::kNameString:
            if (a.n[0] < -1) {
                script::ReportRefused(e, "NameString", "a negative name number other than -1");
            } else {
                e.nameString = a.n[0];
            }
            return true;
        default: return false;
    }
}

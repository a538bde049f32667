// Script commands that change the story picture: the background, the three
// standing characters, the sixteen effect slots, the popup window and the
// name plate. They only set the engine's state; the drawing steps
// (story_drawing.cpp) turn it into pixels frame by frame.

#include <algorithm>
#include <string>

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

int CountOf(const smart_ptr<CTextLoader>& list) { return list ? list->GetCount() : 0; }

// An effect slot, 0 to 15; said when it is none.
bool InEffectTable(const CScenarioEngine& e, const CommandArgs& a, const char* keyword, int i) {
    if (i >= 0 && i < CScenarioEngine::kEffectSlots) return true;
    script::ReportRefused(e, a.tag, keyword,
                          script::NotInList("effect slot", i, "effect-slot table", CScenarioEngine::kEffectSlots));
    return false;
}

// A character slot, 0 to 2; said when it is none.
bool IsSlot(const CScenarioEngine& e, const CommandArgs& a, const char* keyword, int s) {
    if (s >= 0 && s < CScenarioEngine::kSlots) return true;
    script::ReportRefused(e, a.tag, keyword,
                          "slot " + std::to_string(s) + " is not a character slot (0 to " +
                              std::to_string(CScenarioEngine::kSlots - 1) + ")");
    return false;
}

}  // namespace

// The commands work on the engine's picture state.
struct CScenarioEngine::PictureCommands {
    static bool TransitionsOn(const CScenarioEngine& engine);
    static void ChangeBackground(CScenarioEngine& e, const CommandArgs& a);
    static void CharacterEnters(CScenarioEngine& e, const CommandArgs& a);
    static void CharacterLeaves(CScenarioEngine& e, const CommandArgs& a);
    static void EffectOn(CScenarioEngine& e);
    static void EffectCapturesBackground(CScenarioEngine& e, const CommandArgs& a);
    static void PopupOpens(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a);
    static void PopupCloses(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a);
    static void NameString(CScenarioEngine& e, const CommandArgs& a);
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
    const smart_ptr<CPlaneLoaderEx> list = e.GetPlaneList(PlaneList::kBackground);
    if (n < 0 || n >= CountOf(list)) {
        script::ReportCommand(e, a.tag, "BGCG", script::NotInList("background", n, "background list", CountOf(list)),
                              "no background is shown");
        e.bgNumber = -1;
        return;
    }
    e.bgNumber = n;
    if (e.gameVars) e.gameVars->CheckCgSeen(list->GetName(n), true);
    if (a.given[1])
        script::CheckTransition(e, a.tag, "BGCG", a.n[1], "with transitions on, the new background is never drawn");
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
    if (!IsSlot(e, a, "StandCharaIn", s)) return;
    const int count = CountOf(e.GetPlaneList(PlaneList::kCharacter));
    if (c < 0 || c >= count) {
        script::ReportRefused(e, a.tag, "StandCharaIn", script::NotInList("character", c, "character list", count));
        return;
    }
    if (a.given[2])
        script::CheckTransition(e, a.tag, "StandCharaIn", a.n[2], "with transitions on, the character is never drawn");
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
    if (!IsSlot(e, a, "StandCharaOut", s)) return;
    if (a.given[1])
        script::CheckTransition(e, a.tag, "StandCharaOut", a.n[1],
                                "with transitions on, the character vanishes at once");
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
void CScenarioEngine::PictureCommands::EffectCapturesBackground(CScenarioEngine& e, const CommandArgs& a) {
    const int i = a.n[0];
    const int n = a.n[1];
    if (!InEffectTable(e, a, "EFFECTBG", i)) return;
    if (!e.effects[i]) {
        script::ReportRefused(e, a.tag, "EFFECTBG", "effect slot " + std::to_string(i) + " holds no effect");
        return;
    }
    const smart_ptr<CPlaneLoaderEx> list = e.GetPlaneList(PlaneList::kBackground);
    if (n < 0 || n >= CountOf(list)) {
        script::ReportRefused(e, a.tag, "EFFECTBG",
                              script::NotInList("background", n, "background list", CountOf(list)));
        return;
    }
    e.effects[i]->Capture(list->GetPlane(n));
    e.effectSlots[i].bgNumber = n;
}

// "TextIn" / "BMPIn" n, x, y, e: popup text or picture n opens at (x, y).
// A number past the list's end still opens an item, which draws nothing (a
// save keeps it as it is).
void CScenarioEngine::PictureCommands::PopupOpens(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    const bool text = command == ScriptCommand::kTextIn;
    const char* keyword = text ? "TextIn" : "BMPIn";
    const char* what = text ? "popup text" : "popup picture";
    const char* listName = text ? "popup text list" : "popup picture list";
    const int n = a.n[0];
    const bool hasList = e.popup && (text ? bool(e.popup->GetTextList()) : bool(e.popup->GetPictureList()));
    const int count = !hasList ? 0 : text ? CountOf(e.popup->GetTextList()) : CountOf(e.popup->GetPictureList());
    if (n < 0) {
        script::ReportRefused(e, a.tag, keyword, script::NotInList(what, n, listName, count));
        return;
    }
    if (hasList && n >= count)
        script::ReportCommand(e, a.tag, keyword, script::NotInList(what, n, listName, count), "nothing is shown");
    script::CheckTransition(e, a.tag, keyword, a.n[3], "the popup shows without it once fully open");
    if (!e.popup) return;
    if (text) {
        e.popup->AddText(n, a.n[1], a.n[2], a.n[3], 0, 255, 8);
    } else {
        e.popup->AddPicture(n, a.n[1], a.n[2], a.n[3], 0, 255, 8);
    }
}

// "TextOut" / "BMPOut" n, e: popup text or picture n closes with effect e.
void CScenarioEngine::PictureCommands::PopupCloses(CScenarioEngine& e, ScriptCommand command, const CommandArgs& a) {
    const bool text = command == ScriptCommand::kTextOut;
    const char* keyword = text ? "TextOut" : "BMPOut";
    script::CheckTransition(e, a.tag, keyword, a.n[1], "the popup vanishes at once");
    if (e.popup && e.popup->Close(a.n[0], text ? CPopupItem::kText : CPopupItem::kPicture, a.n[1]) != 0) {
        // Nothing open (or still open) under the number: a TextIn or BMPIn
        // of another number, or one already closed.
        script::ReportRefused(
            e, a.tag, keyword,
            std::string(text ? "popup text " : "popup picture ") + std::to_string(a.n[0]) + " is not open");
    }
}

// "NameString" n: the name plate shows entry n of its list, -1 none. A
// number past the list's end is kept (a save keeps it) and shows no name.
void CScenarioEngine::PictureCommands::NameString(CScenarioEngine& e, const CommandArgs& a) {
    const int n = a.n[0];
    const int count = CountOf(e.namePlates);
    if (n < -1) {
        script::ReportRefused(e, a.tag, "NameString",
                              script::NotInList("name plate", n, "name-plate list", count, "-1: none"));
        return;
    }
    if (e.namePlates && n >= count) {
        script::ReportCommand(e, a.tag, "NameString",
                              script::NotInList("name plate", n, "name-plate list", count, "-1: none"),
                              "no name is shown");
    }
    e.nameString = n;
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
            if (InEffectTable(e, a, "EFFECTCHANGE", a.n[0])) e.effectSlots[a.n[0]].alpha.Set(a.n[1], a.n[2], a.n[3]);
            return true;
        case ScriptCommand::kEffectOff:
            if (InEffectTable(e, a, "EFFECTOFF", a.n[0])) {
                e.effects[a.n[0]].Release();
                e.effectSlots[a.n[0]].visible = false;
            }
            return true;
        case ScriptCommand::kEffectBG: EffectCapturesBackground(e, a); return true;
        case ScriptCommand::kTextIn:
        case ScriptCommand::kBMPIn: PopupOpens(e, command, a); return true;
        case ScriptCommand::kTextOut:
        case ScriptCommand::kBMPOut: PopupCloses(e, command, a); return true;
        case ScriptCommand::kTextSize:
            // A size of 0 or less would make no font.
            if (a.n[0] <= 0) {
                script::ReportRefused(e, a.tag, "TextSize", "text size " + std::to_string(a.n[0]) + " is 0 or less");
            } else if (a.n[0] > CHtmlText::kLargestFontSize) {
                script::ReportFontSizeBeyondBound(e, a.tag, "TextSize", "the command is ignored");
            } else if (e.popup && e.popup->GetTextList()) {
                e.popup->GetTextList()->SetFontSize(a.n[0]);
            }
            return true;
        case ScriptCommand::kNameString: NameString(e, a); return true;
        default: return false;
    }
}

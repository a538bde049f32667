#include "game/engine/command_table.h"

#include <algorithm>

#include "game/engine/command_tag.h"

namespace {

using C = ScriptCommand;
using T = CommandText;

constexpr std::array<int, 2> kNoDefaults{kAbsent, kAbsent};

const std::array<CommandForm, kCommandCount> kTable{{
    {"BGCG", C::kBGCG, 0, 2, kNoDefaults, T::kNone, false},
    {"StandCharaIn", C::kStandCharaIn, 2, 1, kNoDefaults, T::kNone, false},
    {"StandCharaOut", C::kStandCharaOut, 1, 1, kNoDefaults, T::kNone, false},
    {"NamePlate", C::kNamePlate, 1, 0, kNoDefaults, T::kNone, false},
    {"FaceMark", C::kFaceMark, 1, 0, kNoDefaults, T::kNone, false},
    {"SEPLAY", C::kSEPlay, 1, 2, {0, 0}, T::kNone, false},
    {"SESTOP", C::kSEStop, 1, 0, kNoDefaults, T::kNone, false},
    {"BGMPLAY", C::kBGMPlay, 1, 1, {1, 0}, T::kNone, false},
    {"BGMFADEPLAY", C::kBGMFadePlay, 1, 1, {1, 0}, T::kNone, false},
    {"BGMSTOP", C::kBGMStop, 0, 0, kNoDefaults, T::kNone, false},
    {"BGMFADESTOP", C::kBGMFadeStop, 0, 0, kNoDefaults, T::kNone, false},
    {"EFFECTON", C::kEffectOn, 1, 0, kNoDefaults, T::kNone, false},
    {"EFFECTCHANGE", C::kEffectChange, 3, 1, {1, 0}, T::kNone, false},
    {"EFFECTOFF", C::kEffectOff, 1, 0, kNoDefaults, T::kNone, false},
    {"EFFECTBG", C::kEffectBG, 2, 0, kNoDefaults, T::kNone, false},
    {"GAMEOPTION", C::kGameOption, 2, 0, kNoDefaults, T::kNone, false},
    {"SetReadPosition", C::kSetReadPosition, 1, 0, kNoDefaults, T::kNone, false},
    {"Scene", C::kScene, 0, 0, kNoDefaults, T::kCommaString, false},
    {"goscene", C::kGoScene, 0, 0, kNoDefaults, T::kRest, false},
    {"selectflag", C::kSelectFlag, 2, 0, kNoDefaults, T::kBranches, false},
    {"flatin", C::kFlatIn, 0, 0, kNoDefaults, T::kNone, false},
    {"flatout", C::kFlatOut, 0, 0, kNoDefaults, T::kNone, false},
    {"TextIn", C::kTextIn, 4, 0, kNoDefaults, T::kNone, false},
    {"TextOut", C::kTextOut, 2, 0, kNoDefaults, T::kNone, false},
    {"BGMFADEOUT", C::kBGMFadeOut, 0, 0, kNoDefaults, T::kNone, false},
    {"BMPIn", C::kBMPIn, 4, 0, kNoDefaults, T::kNone, false},
    {"BMPOut", C::kBMPOut, 2, 0, kNoDefaults, T::kNone, false},
    {"SEALLSTOP", C::kSEAllStop, 0, 0, kNoDefaults, T::kNone, false},
    {"VOICE", C::kVoice, 0, 0, kNoDefaults, T::kName, false},
    {"autoplay", C::kAutoPlay, 1, 0, kNoDefaults, T::kNone, true},
    {"TextSize", C::kTextSize, 1, 0, kNoDefaults, T::kNone, true},
    {"NameString", C::kNameString, 1, 0, kNoDefaults, T::kNone, false},
    {"love1up", C::kLove1Up, 2, 0, kNoDefaults, T::kNone, false},
    {"love1down", C::kLove1Down, 2, 0, kNoDefaults, T::kNone, false},
    {"love2up", C::kLove2Up, 2, 0, kNoDefaults, T::kNone, false},
    {"love2down", C::kLove2Down, 2, 0, kNoDefaults, T::kNone, false},
    {"love3up", C::kLove3Up, 2, 0, kNoDefaults, T::kNone, false},
    {"love3down", C::kLove3Down, 2, 0, kNoDefaults, T::kNone, false},
    {"flagsetcheck", C::kFlagSetCheck, 5, 0, kNoDefaults, T::kNone, false},
    {"flagsetcomp", C::kFlagSetComp, 6, 0, kNoDefaults, T::kNone, false},
    {"flagset", C::kFlagSet, 2, 0, kNoDefaults, T::kNone, false},
    {"select", C::kSelect, 0, 0, kNoDefaults, T::kNone, false},
}};

}  // namespace

const std::array<CommandForm, kCommandCount>& ScriptCommandTable() { return kTable; }

const char* ScriptCommandKeyword(ScriptCommand command) {
    const auto it =
        std::find_if(kTable.begin(), kTable.end(), [&](const CommandForm& f) { return f.command == command; });
    return it != kTable.end() ? it->keyword : "";
}

const CommandForm* FindScriptCommand(CCommandTag& tag) {
    for (const CommandForm& form : kTable) {
        if (tag.IsMatch(form.keyword)) return &form;
    }
    return nullptr;
}

bool ReadCommandArgs(const CommandForm& form, CCommandTag& tag, CommandArgs& args) {
    args = CommandArgs{};
    int i = 0;
    for (; i < form.required; ++i) {
        if (!tag.GetNum(args.n[i])) return false;
        args.given[i] = true;
    }
    // Once an optional number is missing, the ones after it cannot be read
    // either: the cursor stands on what is not a number.
    bool reading = true;
    for (int k = 0; k < form.optional; ++k, ++i) {
        args.n[i] = form.defaults[k];
        if (reading && tag.GetNum(args.n[i])) {
            args.given[i] = true;
        } else {
            args.n[i] = form.defaults[k];
            reading = false;
        }
    }
    switch (form.text) {
        case CommandText::kNone: break;
        case CommandText::kCommaString: args.text = tag.GetCsvString(); break;
        case CommandText::kRest: args.text = tag.GetRest(); break;
        case CommandText::kBranches:
            tag.SkipComma();
            args.text = tag.GetCsvString();
            tag.SkipComma();
            args.text2 = tag.GetWord();
            break;
        case CommandText::kName: args.text = tag.GetName(); break;
    }
    return true;
}

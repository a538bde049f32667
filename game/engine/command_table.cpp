/*
 * Turns the text of a tag into a command and its arguments. FindScriptCommand tries the rows of a
 * constant table in order and leaves the tag's cursor past the matching keyword. ReadCommandArgs
 * then reads on from that cursor as the row directs, numbers first and text after them, so the two
 * must run in this order on the same CCommandTag.
 */
#include "game/engine/command_table.h"

#include <algorithm>

#include "game/engine/command_tag.h"

namespace {

using C = ScriptCommand;
using T = CommandText;

constexpr std::array<int, 2> kNoDefaults{kAbsent, kAbsent};

// Keep the number of rows equal to kCommandCount: with one row too few this still compiles, but
// the last form has a null keyword, which FindScriptCommand would pass to IsMatch. Required and
// optional numbers together must not exceed CommandArgs::kMaxNumbers, because ReadCommandArgs
// indexes its arrays unchecked; "flagsetcomp" already uses all 6.
const std::array<CommandForm, kCommandCount> kTable{{
    {"BGCG", C::kBGCG, 0, 2, kNoDefaults, T::kNone, false, "[n [, e]]"},
    {"StandCharaIn", C::kStandCharaIn, 2, 1, kNoDefaults, T::kNone, false, "c, s [, e]"},
    {"StandCharaOut", C::kStandCharaOut, 1, 1, kNoDefaults, T::kNone, false, "s [, e]"},
    {"NamePlate", C::kNamePlate, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"FaceMark", C::kFaceMark, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"SEPLAY", C::kSEPlay, 1, 2, {0, 0}, T::kNone, false, "n [, a [, b]]"},
    {"SESTOP", C::kSEStop, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"BGMPLAY", C::kBGMPlay, 1, 1, {1, 0}, T::kNone, false, "n [, l]"},
    {"BGMFADEPLAY", C::kBGMFadePlay, 1, 1, {1, 0}, T::kNone, false, "n [, l]"},
    {"BGMSTOP", C::kBGMStop, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"BGMFADESTOP", C::kBGMFadeStop, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"EFFECTON", C::kEffectOn, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"EFFECTCHANGE", C::kEffectChange, 3, 1, {1, 0}, T::kNone, false, "i, a, b [, c]"},
    {"EFFECTOFF", C::kEffectOff, 1, 0, kNoDefaults, T::kNone, false, "i"},
    {"EFFECTBG", C::kEffectBG, 2, 0, kNoDefaults, T::kNone, false, "i, n"},
    {"GAMEOPTION", C::kGameOption, 2, 0, kNoDefaults, T::kNone, false, "i, v"},
    {"SetReadPosition", C::kSetReadPosition, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"Scene", C::kScene, 0, 0, kNoDefaults, T::kCommaString, false, "text"},
    {"goscene", C::kGoScene, 0, 0, kNoDefaults, T::kRest, false, "name"},
    {"selectflag", C::kSelectFlag, 2, 0, kNoDefaults, T::kBranches, false, "F, V, A, B"},
    {"flatin", C::kFlatIn, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"flatout", C::kFlatOut, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"TextIn", C::kTextIn, 4, 0, kNoDefaults, T::kNone, false, "n, x, y, e"},
    {"TextOut", C::kTextOut, 2, 0, kNoDefaults, T::kNone, false, "n, e"},
    {"BGMFADEOUT", C::kBGMFadeOut, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"BMPIn", C::kBMPIn, 4, 0, kNoDefaults, T::kNone, false, "n, x, y, e"},
    {"BMPOut", C::kBMPOut, 2, 0, kNoDefaults, T::kNone, false, "n, e"},
    {"SEALLSTOP", C::kSEAllStop, 0, 0, kNoDefaults, T::kNone, false, ""},
    {"VOICE", C::kVoice, 0, 0, kNoDefaults, T::kName, false, "name"},
    {"autoplay", C::kAutoPlay, 1, 0, kNoDefaults, T::kNone, true, "n"},
    {"TextSize", C::kTextSize, 1, 0, kNoDefaults, T::kNone, true, "n"},
    {"NameString", C::kNameString, 1, 0, kNoDefaults, T::kNone, false, "n"},
    {"love1up", C::kLove1Up, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"love1down", C::kLove1Down, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"love2up", C::kLove2Up, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"love2down", C::kLove2Down, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"love3up", C::kLove3Up, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"love3down", C::kLove3Down, 2, 0, kNoDefaults, T::kNone, false, "h, v"},
    {"flagsetcheck", C::kFlagSetCheck, 5, 0, kNoDefaults, T::kNone, false, "h, k, t, F, V"},
    {"flagsetcomp", C::kFlagSetComp, 6, 0, kNoDefaults, T::kNone, false, "h, g, k, d, F, V"},
    {"flagset", C::kFlagSet, 2, 0, kNoDefaults, T::kNone, false, "F, V"},
    {"select", C::kSelect, 0, 0, kNoDefaults, T::kNone, false, ""},
}};

}  // namespace

const std::array<CommandForm, kCommandCount>& ScriptCommandTable() { return kTable; }

// Searches by the command field, so the rows need not follow the order of the enum.
const char* ScriptCommandKeyword(ScriptCommand command) {
    const auto it =
        std::find_if(kTable.begin(), kTable.end(), [&](const CommandForm& f) { return f.command == command; });
    return it != kTable.end() ? it->keyword : "";
}

const CommandForm* FindScriptCommand(CCommandTag& tag) {
    for (const CommandForm& form : kTable) {
        // The match has already moved the cursor, so testing the same tag a second time would
        // start behind its keyword.
        if (tag.IsMatch(form.keyword)) return &form;
    }
    return nullptr;
}

bool ReadCommandArgs(const CommandForm& form, CCommandTag& tag, CommandArgs& args) {
    // Clears what an earlier tag left behind. This also nulls args.tag, so a caller that wants it
    // for reports has to set it after this call.
    args = CommandArgs{};
    int i = 0;
    for (; i < form.required; ++i) {
        const bool read = tag.GetNum(args.n[i]);
        if (!read) {
            // Numbers read before the failure stay in args with their given flags set, while the
            // text fields stay empty.
            args.unreadable = tag.Written();
            return false;
        }
        args.given[i] = true;
        args.written[i] = tag.Written();
    }
    // Once an optional number is missing, the ones after it cannot be read
    // either: the cursor stands on what is not a number.
    bool reading = true;
    // The index i runs on from the required numbers, so optional ones follow them directly in n.
    // "SEPLAY 5, x" gives n = 5, 0, 0 with only given[0] set and "x" as unreadable; "BGMPLAY 7"
    // takes its default and gives n = 7, 1.
    for (int k = 0; k < form.optional; ++k, ++i) {
        args.n[i] = form.defaults[k];
        if (reading && tag.GetNum(args.n[i])) {
            args.given[i] = true;
            args.written[i] = tag.Written();
        } else {
            // Only the first failure is recorded; unreadable can thus be filled even though the
            // function returns true.
            if (reading) args.unreadable = tag.Written();
            args.n[i] = form.defaults[k];
            reading = false;
        }
    }
    // No row has both optional numbers and a text, so the text starts right after the keyword or
    // the last required number. "selectflag 3,1,a,b" gives text "a" and text2 "b".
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
    // An absent text is no failure: "goscene" alone returns true with an empty text, which the
    // caller has to handle.
    return true;
}

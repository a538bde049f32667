#pragma once
// The script command table: the 42 keywords of the scenario language in the
// order they are tested, each with the form of its arguments. A tag runs the
// first command whose keyword is a prefix of it (letters in either case), so
// the order matters: "selectflag" comes before "select", "flagsetcheck" and
// "flagsetcomp" before "flagset", and "BGCGX" is still "BGCG".

#include <array>
#include <string>

class CCommandTag;

enum class ScriptCommand {
    kBGCG,
    kStandCharaIn,
    kStandCharaOut,
    kNamePlate,
    kFaceMark,
    kSEPlay,
    kSEStop,
    kBGMPlay,
    kBGMFadePlay,
    kBGMStop,
    kBGMFadeStop,
    kEffectOn,
    kEffectChange,
    kEffectOff,
    kEffectBG,
    kGameOption,
    kSetReadPosition,
    kScene,
    kGoScene,
    kSelectFlag,
    kFlatIn,
    kFlatOut,
    kTextIn,
    kTextOut,
    kBGMFadeOut,
    kBMPIn,
    kBMPOut,
    kSEAllStop,
    kVoice,
    kAutoPlay,
    kTextSize,
    kNameString,
    kLove1Up,
    kLove1Down,
    kLove2Up,
    kLove2Down,
    kLove3Up,
    kLove3Down,
    kFlagSetCheck,
    kFlagSetComp,
    kFlagSet,
    kSelect,
};

// What a command reads after its numbers.
enum class CommandText {
    kNone,
    // A comma string (read and dropped by "Scene").
    kCommaString,
    // The rest of the tag after blanks: a scenario name ("goscene").
    kRest,
    // An optional ",", a comma string, an optional ",", a word: the two
    // branches of "selectflag".
    kBranches,
    // After blanks, up to a blank or "/": a voice name.
    kName,
};

struct CommandForm {
    const char* keyword;
    ScriptCommand command;
    // Numbers that must be readable: the first missing one ends the command
    // without effect.
    int required;
    // Numbers after them that may be missing.
    int optional;
    // The values missing optional numbers take; kAbsent keeps "not given"
    // apart from every value.
    std::array<int, 2> defaults;
    CommandText text;
    // A missing required number also ends the message's command pass.
    bool missingEndsPass;
    // The arguments as an author writes them ("c, s [, e]"), for messages.
    const char* arguments;
};

// The arguments one tag gave.
struct CommandArgs {
    static constexpr int kMaxNumbers = 6;
    // Required numbers first, then the optional ones (or their defaults).
    std::array<int, kMaxNumbers> n{};
    // Whether each number was read from the tag, and each as written.
    std::array<bool, kMaxNumbers> given{};
    std::array<std::string, kMaxNumbers> written{};
    // What stood where the first number that could not be read should have
    // been ("park", a full-width digit); empty when the tag ended there.
    std::string unreadable;
    std::string text;
    std::string text2;
    // The tag in the scenario text (after its "<"), so that a report can
    // name its line; null when the arguments were read from elsewhere.
    const char* tag = nullptr;
};

constexpr int kAbsent = 0;
constexpr int kCommandCount = 42;

// The table in its test order.
const std::array<CommandForm, kCommandCount>& ScriptCommandTable();

// The keyword of a command as the table spells it (for reports).
const char* ScriptCommandKeyword(ScriptCommand command);

// The first command whose keyword the tag begins with, the tag's cursor moved
// past the keyword; null (cursor unmoved) when none matches.
const CommandForm* FindScriptCommand(CCommandTag& tag);

// Reads the command's arguments from the tag's cursor: true when every
// required number was there.
bool ReadCommandArgs(const CommandForm& form, CCommandTag& tag, CommandArgs& args);

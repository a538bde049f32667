#include "game/shell/game_data.h"

#include <optional>

#include "game/shell/object_refs.h"
#include "game/shell/part_group_links.h"

namespace {

// A request comes from a scene that may have ended it early: every read is
// checked against the end of the stream, and a missing value ends the chain.
std::optional<std::int32_t> ReadInt(CSerialize& stream) {
    if (stream.GetBuffer().size() < std::size_t{stream.GetPosition()} + 4) return std::nullopt;
    std::int32_t value = 0;
    stream.Serialize(value);
    return value;
}

std::optional<std::uint8_t> ReadByte(CSerialize& stream) {
    if (stream.GetBuffer().size() < std::size_t{stream.GetPosition()} + 1) return std::nullopt;
    std::uint8_t value = 0;
    stream.Serialize(value);
    return value;
}

bool IsOneOf(std::int32_t v, std::initializer_list<std::int32_t> values) {
    for (std::int32_t x : values)
        if (x == v) return true;
    return false;
}

// The ids whose request holds the number of the next scene.
bool ReadsNextSceneNumber(std::int32_t id) {
    return id == 4 || id == 8 || (id >= 13 && id <= 22) || (id >= 30 && id <= 35) || id == 38;
}

constexpr int kTitleScene = 5;
constexpr int kEventSelectScene = 12;

}  // namespace

CGameData::CGameData() {
    partGroup_.Add(new CPartGroup);
    gameVars_.Add(new CGameVars(this));
    partGroupRef_ = CObjectRefs::Add(partGroup_.get());
    gameVarsRef_ = CObjectRefs::Add(gameVars_.get());
}

CGameData::~CGameData() {
    CObjectRefs::Remove(gameVarsRef_);
    CObjectRefs::Remove(partGroupRef_);
}

smart_ptr<CSerialize> CGameData::MakeMessage(int n) {
    smart_ptr<CSerialize> message;
    message.Add(new CSerialize);
    message->SetStoring(true);
    std::int32_t values[3] = {n, partGroupRef_, gameVarsRef_};
    for (std::int32_t& v : values) message->Serialize(v);
    return message;
}

smart_ptr<CSerialize> CGameData::MakeQuitMessage() {
    smart_ptr<CSerialize> message;
    message.Add(new CSerialize);
    message->SetStoring(true);
    std::int32_t quit = kQuitScene;
    message->Serialize(quit);
    return message;
}

smart_ptr<CSerialize> CGameData::MakeEventSelectMessage(CSerialize& request) {
    request.SetStoring(false);
    std::optional<std::int32_t> w;
    for (int i = 0; i < 3; ++i) w = ReadInt(request);
    if (!w) return MakeMessage(kTitleScene);
    smart_ptr<CSerialize> message = MakeMessage(kEventSelectScene);
    std::int32_t value = *w;
    message->Serialize(value);
    return message;
}

void CGameData::ResetVars() {
    if (vars_) vars_->Reset();
}

smart_ptr<CSerialize> CGameData::DispatchMessage(smart_ptr<CSerialize> request) {
    if (!request) {
        ResetVars();
        return MakeMessage(2);
    }
    CSerialize& in = *request;
    in.SetStoring(false);
    const std::optional<std::int32_t> id = ReadInt(in);
    if (!id) return MakeMessage(kTitleScene);

    // Fixed successors.
    switch (*id) {
        case 2: return MakeMessage(3);
        case 3: ResetVars(); return MakeMessage(kTitleScene);
        case 12: return MakeMessage(9);
        case 23: return MakeMessage(24);
        case 24: return MakeMessage(27);
        case 28: return MakeMessage(29);
        case 29: ResetVars(); return MakeMessage(kTitleScene);
        default: break;
    }
    if (ReadsNextSceneNumber(*id)) {
        const std::optional<std::int32_t> n = ReadInt(in);
        if (!n) return MakeMessage(kTitleScene);
        if (*n == kEventSelectScene) return MakeEventSelectMessage(in);
        if (*n == 1 || *n == 36 || *n < 0 || *n > 37) return MakeMessage(3);
        return MakeMessage(*n);
    }

    // The rules of these ids form a chain: a value one rule does not list
    // passes on to the next rule, which reads a further value.
    enum Rule { kTitle, kNewGame, kMemory, kScenarioStart, kLoad, kHeroine, kSettings, kMain, kNone };
    Rule rule = kNone;
    switch (*id) {
        case 5: rule = kTitle; break;
        case 6: rule = kNewGame; break;
        case 7: rule = kMemory; break;
        case 9: rule = kHeroine; break;
        case 10: rule = kScenarioStart; break;
        case 11: rule = kLoad; break;
        case 25:
        case 26: rule = kSettings; break;
        case 27: rule = kMain; break;
        default: return MakeQuitMessage();  // 36, 37 and unknown ids end the game
    }
    for (;;) {
        if (rule == kMain) {
            const std::optional<std::uint8_t> b = ReadByte(in);
            if (!b) return MakeMessage(kTitleScene);
            if (*b != 0) {
                ResetVars();
                return MakeMessage(kTitleScene);
            }
            gameVars_->MergeIntoSystemFlags();
            const std::string last = LastScenarioName(*partGroup_);
            return MakeMessage(last.find("kaitui") != std::string::npos ? 31 : 30);
        }
        const std::optional<std::int32_t> v = ReadInt(in);
        if (!v) return MakeMessage(kTitleScene);
        switch (rule) {
            case kTitle:
                if (IsOneOf(*v, {6, 7, 8, 9, 23, 25, 26, 27})) return MakeMessage(*v);
                rule = kNewGame;
                break;
            case kNewGame:
                if (IsOneOf(*v, {5, 10, 11, 23})) return MakeMessage(*v);
                rule = kMemory;
                break;
            case kMemory:
                if (IsOneOf(*v, {5, 13})) return MakeMessage(*v);
                rule = kScenarioStart;
                break;
            case kScenarioStart:
                if (IsOneOf(*v, {6, 23, 27})) return MakeMessage(*v);
                rule = kLoad;
                break;
            case kLoad:
                if (IsOneOf(*v, {6, 27})) return MakeMessage(*v);
                rule = kHeroine;
                break;
            case kHeroine:
                if (*v == 5) {
                    ResetVars();
                    return MakeMessage(kTitleScene);
                }
                if (*v == kEventSelectScene) return MakeEventSelectMessage(in);
                return MakeMessage(9);
            case kSettings:
                if (*v == 5) {
                    ResetVars();
                    return MakeMessage(kTitleScene);
                }
                if (*v == kQuitScene) return MakeQuitMessage();
                rule = kMain;
                break;
            default:
                return MakeQuitMessage();
        }
    }
}

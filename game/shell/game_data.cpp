/*
 * Turns the message a scene ended with into the creation message of the next scene, and owns the
 * objects whose references those messages carry. A request is read front to back: the scene's id
 * first, then as many values as its rule needs. Some ids have a fixed successor, some take the
 * next scene's number from the request, and others walk a chain of rules. A request that ends too
 * early leads to the title.
 */
#include "game/shell/game_data.h"

#include <optional>

#include "game/shell/epilogue_names.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/object_refs.h"
#include "game/shell/part_group_links.h"
#include "game/shell/scene_numbers.h"

namespace {

// A request comes from a scene that may have ended it early: every read is
// checked against the end of the stream, and a missing value ends the chain.
std::optional<std::int32_t> ReadInt(CSerialize& stream) {
    // The position is widened before 4 is added, so the sum cannot wrap in a narrower type.
    // Exactly 4 bytes left is enough: position 8 in a buffer of 12 still reads.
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

// A scene number of the request; any value passes, as the rules compare it.
std::optional<scene::SceneNo> ReadScene(CSerialize& stream) {
    const std::optional<std::int32_t> n = ReadInt(stream);
    if (!n) return std::nullopt;
    return scene::FromNumber(*n);
}

bool IsOneOf(scene::SceneNo v, std::initializer_list<scene::SceneNo> values) {
    for (scene::SceneNo x : values)
        if (x == v) return true;
    return false;
}

// The ids whose request holds the number of the next scene.
bool ReadsNextSceneNumber(scene::SceneNo id) {
    // The two ranges rest on the order of the scene numbers: a scene numbered between their ends
    // falls under this rule too.
    return id == scene::kOpeningDemo || id == scene::kExtraMenu ||
           (id >= scene::kBookmark && id <= scene::kMusicRoom) ||
           (id >= scene::kStaffRoll && id <= scene::kSceneTestMenu) || scene::Number(id) == kQuitScene;
}

}  // namespace

CGameData::CGameData() {
    partGroup_ = MakeSmart<CPartGroup>();
    // The variables receive this object while it is still being built and before any table is set,
    // so the table views are null at this point.
    gameVars_ = MakeSmart<CGameVars>(this);
    partGroupRef_ = CObjectRefs::Add(partGroup_.get());
    gameVarsRef_ = CObjectRefs::Add(gameVars_.get());
}

CGameData::~CGameData() {
    // Both references are taken out while their objects are still held; the members are destroyed
    // only after this body.
    CObjectRefs::Remove(gameVarsRef_);
    CObjectRefs::Remove(partGroupRef_);
}

// Lays down three 4-byte values: the scene number, the part group's reference and the game
// variables' reference. The message is returned in storing mode, so a caller can append to it, as
// MakeEventSelectMessage does with a fourth value.
smart_ptr<CSerialize> CGameData::MakeMessage(int n) {
    smart_ptr<CSerialize> message;
    message = MakeSmart<CSerialize>();
    message->SetStoring(true);
    std::int32_t values[3] = {n, partGroupRef_, gameVarsRef_};
    for (std::int32_t& v : values) message->Serialize(v);
    return message;
}

smart_ptr<CSerialize> CGameData::MakeQuitMessage() {
    smart_ptr<CSerialize> message;
    message = MakeSmart<CSerialize>();
    message->SetStoring(true);
    // The quit message is the number alone, without the two references, as no scene is built from
    // it.
    std::int32_t quit = kQuitScene;
    message->Serialize(quit);
    return message;
}

smart_ptr<CSerialize> CGameData::MakeEventSelectMessage(CSerialize& request) {
    request.SetStoring(false);
    std::optional<std::int32_t> w;
    // Only the third value read stays in w. When the stream runs out earlier, the later reads come
    // back empty too, so w is empty and the title follows.
    for (int i = 0; i < 3; ++i) w = ReadInt(request);
    if (!w) return MakeMessage(scene::kTitle);
    smart_ptr<CSerialize> message = MakeMessage(scene::kEventSelect);
    std::int32_t value = *w;
    message->Serialize(value);
    return message;
}

void CGameData::ResetVars() {
    // Until SetVarTable has been called there is no table to reset.
    if (vars_) vars_->Reset();
}

smart_ptr<CSerialize> CGameData::DispatchMessage(smart_ptr<CSerialize> request) {
    if (!request) {
        ResetVars();
        return MakeMessage(scene::kLogo);
    }
    CSerialize& in = *request;
    in.SetStoring(false);
    const std::optional<scene::SceneNo> id = ReadScene(in);
    if (!id) return MakeMessage(scene::kTitle);

    // Fixed successors.
    switch (*id) {
        case scene::kLogo: return MakeMessage(scene::kWarning);
        case scene::kWarning: ResetVars(); return MakeMessage(scene::kTitle);
        case scene::kEventSelect: return MakeMessage(scene::kHeroineSelect);
        case scene::kCinema: return MakeMessage(scene::kFilmEnter);
        case scene::kFilmEnter: return MakeMessage(scene::kMain);
        case scene::kTechScenario: return MakeMessage(scene::kAnnounce);
        case scene::kAnnounce: ResetVars(); return MakeMessage(scene::kTitle);
        default: break;
    }
    if (ReadsNextSceneNumber(*id)) {
        const std::optional<scene::SceneNo> n = ReadScene(in);
        if (!n) return MakeMessage(scene::kTitle);
        if (*n == scene::kEventSelect) return MakeEventSelectMessage(in);
        // Numbers that may not be asked for here go to the warning scene, whose own end resets the
        // variables and leads to the title.
        if (*n == scene::kStartup || *n == scene::kTalkTest || scene::Number(*n) < 0 || *n > scene::kMenuTest) {
            return MakeMessage(scene::kWarning);
        }
        return MakeMessage(*n);
    }

    // The rules of these ids form a chain: a value one rule does not list
    // passes on to the next rule, which reads a further value.
    enum Rule { kTitle, kNewGame, kMemory, kScenarioStart, kLoad, kHeroine, kSettings, kMain, kNone };
    // A rule that does not list its value hands over to a later one, and kHeroine and kMain answer
    // in every case, so the loop below ends. For example, a title request holding kLoad twice:
    // kTitle does not list the first, the rule becomes kNewGame, and that accepts the second.
    Rule rule = kNone;
    switch (*id) {
        case scene::kTitle: rule = kTitle; break;
        case scene::kGameStart: rule = kNewGame; break;
        case scene::kMemorySelect: rule = kMemory; break;
        case scene::kHeroineSelect: rule = kHeroine; break;
        case scene::kScenarioStart: rule = kScenarioStart; break;
        case scene::kLoad: rule = kLoad; break;
        case scene::kSettings:
        case scene::kConfirm: rule = kSettings; break;
        case scene::kMain: rule = kMain; break;
        default: return MakeQuitMessage();  // 36, 37 and unknown ids end the game
    }
    for (;;) {
        // This rule comes before ReadScene because it takes a single byte where the others take a
        // 4-byte number; reading a number first would swallow the byte.
        if (rule == kMain) {
            const std::optional<std::uint8_t> b = ReadByte(in);
            if (!b) return MakeMessage(scene::kTitle);
            if (*b != 0) {
                ResetVars();
                return MakeMessage(scene::kTitle);
            }
            // Only a zero byte gets this far: a run left with any other value has its variables
            // reset above, and nothing of it is merged here.
            gameVars_->MergeIntoSystemFlags();
            // Skip and auto-play end with the story run: what follows (the
            // epilogue, a story started again from the end screen) starts in
            // normal reading, so nothing offered once passes unread.
            gameVars_->SetBaseMode(mode::kReading);
            // Any name with the key in it skips the staff roll, even if it belongs to no heroine;
            // then 0 comes back and nothing is marked. "kaitui3" gives heroine 3, marked at index
            // 2.
            const std::string last = LastScenarioName(*partGroup_);
            if (last.find("kaitui") == std::string::npos) return MakeMessage(scene::kStaffRoll);
            // An epilogue read to its last page: its heroine's ending counts
            // as seen from now on, and her epilogue is not offered again.
            if (const int heroine = EpilogueHeroine(last)) gameVars_->MarkHeroineEndingSeen(heroine - 1);
            return MakeMessage(scene::kAfterSaveData);
        }
        const std::optional<scene::SceneNo> v = ReadScene(in);
        if (!v) return MakeMessage(scene::kTitle);
        switch (rule) {
            case kTitle:
                if (IsOneOf(*v, {scene::kGameStart, scene::kMemorySelect, scene::kExtraMenu, scene::kHeroineSelect,
                                 scene::kCinema, scene::kSettings, scene::kConfirm, scene::kMain}))
                    return MakeMessage(*v);
                rule = kNewGame;
                break;
            case kNewGame:
                if (IsOneOf(*v, {scene::kTitle, scene::kScenarioStart, scene::kLoad, scene::kCinema}))
                    return MakeMessage(*v);
                rule = kMemory;
                break;
            case kMemory:
                if (IsOneOf(*v, {scene::kTitle, scene::kBookmark})) return MakeMessage(*v);
                rule = kScenarioStart;
                break;
            case kScenarioStart:
                if (IsOneOf(*v, {scene::kGameStart, scene::kCinema, scene::kMain})) return MakeMessage(*v);
                rule = kLoad;
                break;
            case kLoad:
                if (IsOneOf(*v, {scene::kGameStart, scene::kMain})) return MakeMessage(*v);
                rule = kHeroine;
                break;
            case kHeroine:
                if (*v == scene::kTitle) {
                    ResetVars();
                    return MakeMessage(scene::kTitle);
                }
                if (*v == scene::kEventSelect) return MakeEventSelectMessage(in);
                // The chain from the title ends here: every value not listed leads to the heroine
                // selection, and no further value is read.
                return MakeMessage(scene::kHeroineSelect);
            case kSettings:
                if (*v == scene::kTitle) {
                    ResetVars();
                    return MakeMessage(scene::kTitle);
                }
                // An unlisted value is used up by this rule; kMain then reads the byte that
                // follows it.
                if (scene::Number(*v) == kQuitScene) return MakeQuitMessage();
                rule = kMain;
                break;
            // Not reached by kMain, which is answered above the switch, nor by kNone, which never
            // enters the loop.
            default: return MakeQuitMessage();
        }
    }
}

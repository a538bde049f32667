#include "game/engine/scenario_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/text_encoding.h"
#include "game/engine/html_text.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_diagnostics.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_vars.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "platform/diagnostics.h"

namespace {

// The name key: the low byte of (position + offset) x multiplier. Fixed for
// all time; the key is computed when used rather than kept as a table.
constexpr std::uint8_t kNameKeyOffset = 0x3B;
constexpr std::uint8_t kNameKeyMultiplier = 0xA5;

constexpr std::uint32_t kChecksumMask = 0x5A3C1E72u;

// The stored form is little-endian, as the machine is: values and the
// popup table go out as they lie in memory.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(CScenarioState::Popup) == 16, "a stored popup is its four values");

// Writes the value at `at` and returns the place after it.
std::uint8_t* Put32(std::uint8_t* at, std::int32_t value) {
    std::memcpy(at, &value, 4);
    return at + 4;
}

// The sum of the game variables' bytes, eight at a time: each word's bytes
// are added in pairs into four 16-bit lanes, which the 31 words of the table
// cannot overflow (31 x 2 x 255 < 65,536), and the lanes are added at the
// end. A byte at a time, this sum was most of a stored state's cost.
std::uint32_t ByteSum(const std::uint8_t (&bytes)[CScenarioState::kStoredVars]) {
    constexpr std::size_t kWords = CScenarioState::kStoredVars / 8;
    static_assert(kWords * 2 * 255 < 0x10000, "a 16-bit lane could overflow");
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    std::uint64_t lanes = 0;
    for (std::size_t w = 0; w < kWords; ++w) {
        std::uint64_t word;
        std::memcpy(&word, bytes + 8 * w, 8);
        lanes += (word & kLow) + ((word >> 8) & kLow);
    }
    std::uint32_t sum = static_cast<std::uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) +
                                                   ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
    for (std::size_t i = 8 * kWords; i < CScenarioState::kStoredVars; ++i) sum += bytes[i];
    return sum;
}

}  // namespace

std::uint8_t CScenarioState::NameKey(std::size_t position) {
    return static_cast<std::uint8_t>((position + kNameKeyOffset) * kNameKeyMultiplier);
}

int CScenarioState::UsedPopups() const { return std::clamp<std::int32_t>(popupCount, 0, kMaxPopups); }

std::string_view CScenarioState::Name() const {
    const void* end = std::memchr(scenarioName, 0, kNameSize);
    return std::string_view(scenarioName, end ? static_cast<const char*>(end) - scenarioName : kNameSize);
}

std::string_view CScenarioState::StoredName() const { return Name().substr(0, kNameSize - 1); }

bool CScenarioState::SetName(std::string_view name) {
    if (name.size() >= kNameSize || name.find('\0') != std::string_view::npos) return false;
    std::memset(scenarioName, 0, kNameSize);
    std::memcpy(scenarioName, name.data(), name.size());
    return true;
}

void CScenarioState::MarkUnloaded() {
    SetName(kUnloadedName);
    textPosition = 0;
    popupCount = 0;
}

std::uint32_t CScenarioState::Checksum() const { return Checksum(StoredName()); }

std::uint32_t CScenarioState::Checksum(std::string_view storedName) const {
    std::uint32_t s = bgmLoop;
    const std::int32_t values[kValueCount] = {textPosition, bgNumber,     charaId[0],   charaId[1], charaId[2],
                                              slotOrder[0], slotOrder[1], slotOrder[2], nameString, bgmNumber};
    for (std::int32_t v : values) s += static_cast<std::uint32_t>(v);
    s += ByteSum(flags);
    const int used = UsedPopups();
    s += static_cast<std::uint32_t>(used);
    for (int i = 0; i < used; ++i) {
        const Popup& p = popups[i];
        s += static_cast<std::uint32_t>(p.index) + static_cast<std::uint32_t>(p.x) + static_cast<std::uint32_t>(p.y) +
             static_cast<std::uint32_t>(p.kind);
    }
    // Name bytes count as signed: a Shift-JIS byte of 0x80 or more subtracts.
    for (char c : storedName) s += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
    for (int i = 0; i < 3; ++i) s ^= s << 8;
    return s ^ kChecksumMask;
}

std::size_t CScenarioState::StoredSize() const {
    return kMinStoredSize + 16 * static_cast<std::size_t>(UsedPopups()) + StoredName().size();
}

void CScenarioState::AppendStored(std::vector<std::uint8_t>& out) const {
    // The stored form built in one piece and appended at once: a resume
    // save holds thousands of states, and value by value through the stream
    // they cost most of its time. Field by field in straight lines, the name
    // looked up once for the bytes and the checksum.
    std::uint8_t bytes[kMaxStoredSize];
    std::uint8_t* at = bytes;
    at = Put32(at, textPosition);
    at = Put32(at, bgNumber);
    at = Put32(at, charaId[0]);
    at = Put32(at, charaId[1]);
    at = Put32(at, charaId[2]);
    at = Put32(at, slotOrder[0]);
    at = Put32(at, slotOrder[1]);
    at = Put32(at, slotOrder[2]);
    at = Put32(at, nameString);
    at = Put32(at, bgmNumber);
    *at++ = bgmLoop;
    std::memcpy(at, flags, kStoredVars);
    at += kStoredVars;
    const int count = UsedPopups();
    at = Put32(at, count);
    std::memcpy(at, popups, sizeof(Popup) * static_cast<std::size_t>(count));
    at += sizeof(Popup) * static_cast<std::size_t>(count);
    const std::string_view name = StoredName();
    for (std::size_t i = 0; i < name.size(); ++i) *at++ = static_cast<std::uint8_t>(name[i] ^ NameKey(i));
    *at++ = NameKey(name.size());
    at = Put32(at, Checksum(name));
    out.insert(out.end(), bytes, at);
}

void CScenarioState::Serialize(CSerialize& stream) {
    if (stream.IsStoring()) {
        AppendStored(stream.GetBuffer());
        return;
    }
    std::int32_t* values[kValueCount] = {&textPosition, &bgNumber,     &charaId[0],   &charaId[1], &charaId[2],
                                         &slotOrder[0], &slotOrder[1], &slotOrder[2], &nameString, &bgmNumber};
    for (std::int32_t* v : values) stream.Serialize(*v);
    stream.Serialize(bgmLoop);
    for (std::uint8_t& f : flags) stream.Serialize(f);

    stream.Serialize(popupCount);
    if (stream.IsFailed() || popupCount < 0 || popupCount > kMaxPopups) {
        MarkUnloaded();
        return;
    }
    for (int i = 0; i < popupCount; ++i) {
        Popup& p = popups[i];
        stream.Serialize(p.index).Serialize(p.x).Serialize(p.y).Serialize(p.kind);
    }
    if (stream.IsFailed() || !LoadName(stream)) {
        MarkUnloaded();
        return;
    }
    std::uint32_t stored = 0;
    stream.Serialize(stored);
    if (stream.IsFailed() || stored != Checksum()) MarkUnloaded();
}

bool CScenarioState::LoadName(CSerialize& stream) {
    std::memset(scenarioName, 0, kNameSize);
    for (std::size_t i = 0; i < kNameSize; ++i) {
        std::uint8_t b = 0;
        stream.Serialize(b);
        if (stream.IsFailed()) return false;
        b = static_cast<std::uint8_t>(b ^ NameKey(i));
        if (b == 0) return true;
        scenarioName[i] = static_cast<char>(b);
    }
    return false;  // no terminator within the field
}

// ---------------------------------------------------------------- capture and restore

namespace {

// Transition effect of everything a restore brings back.
constexpr int kRestoreEffect = 54;
// A leaving character's phase when a restore sends it off, and the phase of
// a character put back without a transition.
constexpr int kCharacterShown = 255;
// Popups put back open with their level counting 0..255 by 8.
constexpr int kPopupLevelEnd = 255;
constexpr int kPopupLevelStep = 8;

bool InList(int n, const smart_ptr<CPlaneLoaderEx>& list, bool mapped = false) {
    if (!list) return true;  // nothing to check against: the list is not set up
    if (mapped)
        if (smart_ptr<IndexMap> map = list->GetIndexMap()) map->Map(n);
    return n >= 0 && n < list->GetCount();
}

bool InTextList(int n, const smart_ptr<CTextLoader>& list) { return !list || (n >= 0 && n < list->GetCount()); }

// The variables whose value out of a byte's range was said already.
std::array<bool, CScenarioState::kStoredVars>& StoredVarsSaid() {
    static std::array<bool, CScenarioState::kStoredVars> said{};
    return said;
}

// A game variable as the one byte a state stores: held to 0..255. The first
// time a variable is held, one line says so, unless the command that set it
// said it.
std::uint8_t StoredVar(int index, int value) {
    if (value >= 0 && value <= 255) return static_cast<std::uint8_t>(value);
    std::array<bool, CScenarioState::kStoredVars>& reported = StoredVarsSaid();
    if (!reported[static_cast<std::size_t>(index)]) {
        reported[static_cast<std::size_t>(index)] = true;
        platform::ReportError("CaptureState: game variable " + std::to_string(index) + " is " + std::to_string(value) +
                              ", stored as " + (value < 0 ? "0" : "255") + " (a state keeps one byte per variable)");
    }
    return value < 0 ? 0 : 255;
}

RestoreResult Refuse(const CScenarioState& record, const std::string& why) {
    platform::ReportError("RestoreState: \"" + std::string(record.Name()) + "\" refused: " + why);
    return RestoreResult::kRefused;
}

}  // namespace

void MarkStoredVarSaid(int index) {
    if (index >= 0 && index < CScenarioState::kStoredVars) StoredVarsSaid()[static_cast<std::size_t>(index)] = true;
}

RestoreResult CheckRestorable(CScenarioEngine& engine, const CScenarioState& record) {
    if (record.IsUnloaded()) return Refuse(record, "the record holds no game");
    const std::string name(record.Name());
    const std::string path = name.empty() ? engine.GetStartScene() : name;
    std::vector<std::uint8_t> text;
    CFile file;
    if (path.empty()) return Refuse(record, "no scenario named, and the layout names no first scenario");
    if (const int read = file.ReadVector(path, text); read != 0)
        return Refuse(record, "scenario \"" + path + "\" not loaded: " + ReadFailureReason(read, file.GetOpenError()));
    if (const std::string why =
            SavedAsUtf8(text.data(), text.size())
                ? std::string()
                : NotShiftJisReason(text.data(), text.size(), file.GetArchive(), scenario_report::kEncodingRule);
        !why.empty())
        return Refuse(record, "scenario \"" + path + "\" not loaded: " + why);
    if (record.textPosition < 0 || static_cast<std::size_t>(record.textPosition) > text.size())
        return Refuse(record, "text position " + std::to_string(record.textPosition) + " is outside the file");
    if (record.bgNumber != -1 && !InList(record.bgNumber, engine.GetPlaneList(PlaneList::kBackground), true))
        return Refuse(record, "background " + std::to_string(record.bgNumber) + " is not in the list");
    for (int s = 0; s < CScenarioEngine::kSlots; ++s) {
        if (record.charaId[s] != -1 && !InList(record.charaId[s], engine.GetPlaneList(PlaneList::kCharacter)))
            return Refuse(record, "character " + std::to_string(record.charaId[s]) + " is not in the list");
        if (record.slotOrder[s] < -1 || record.slotOrder[s] >= CScenarioEngine::kSlots)
            return Refuse(record, "slot order " + std::to_string(record.slotOrder[s]) + " names no slot");
    }
    // A name string past the list is one the engine records itself (the
    // command takes any number from -1 up) and draws nothing for, as music.
    if (record.nameString < -1) return Refuse(record, "name string " + std::to_string(record.nameString));
    if (record.bgmNumber < -1) return Refuse(record, "music " + std::to_string(record.bgmNumber));
    const CScriptSub& popup = *engine.GetPopup();
    for (int i = 0; i < record.UsedPopups(); ++i) {
        const CScenarioState::Popup& p = record.popups[i];
        const bool listed = p.kind == CPopupItem::kText ? InTextList(p.index, popup.GetTextList())
                                                        : InList(p.index, popup.GetPictureList());
        if (!listed) return Refuse(record, "popup " + std::to_string(p.index) + " is not in its list");
    }
    return RestoreResult::kRestored;
}

smart_ptr<CScenarioState> CScenarioEngine::CaptureState() {
    smart_ptr<CScenarioState> state;
    state.AddNew();
    CScenarioState& s = *state;
    if (!s.SetName(scenarioPath)) {
        // Cannot happen for a scenario the engine started; keep what fits.
        platform::ReportError("CaptureState: the scenario name \"" + scenarioPath + "\" is longer than 31 bytes");
        std::memcpy(s.scenarioName, scenarioPath.data(), CScenarioState::kNameSize - 1);
        s.scenarioName[CScenarioState::kNameSize - 1] = 0;
    }
    s.textPosition = messageText ? messageText->committed.GetPosition() : 0;
    s.bgNumber = bgNumber;
    for (std::size_t i = 0; i < kSlots; ++i) {
        s.charaId[i] = charaFade[i].down ? -1 : charaNumber[i];
        s.slotOrder[i] = slotOrder[i];
    }
    s.nameString = nameString;
    s.bgmNumber = bgmNumber;
    s.bgmLoop = bgmLoop ? 1 : 0;
    for (int i = 0; i < CScenarioState::kStoredVars; ++i) s.flags[i] = gameVars ? StoredVar(i, gameVars->GetVar(i)) : 0;
    s.popupCount = 0;
    for (const smart_ptr<CPopupItem>& item : popup->GetItems()) {
        if (!item || item->closing || s.popupCount >= CScenarioState::kMaxPopups) continue;
        s.popups[s.popupCount++] = {item->index, item->x, item->y, item->kind};
    }
    return state;
}

RestoreResult CScenarioEngine::RestoreState(const smart_ptr<CScenarioState>& record, bool captureFirst,
                                            bool withTransition) {
    // An empty handle or one past its array throws here, before any change.
    const CScenarioState given = *record;
    if (CheckRestorable(*this, given) == RestoreResult::kRefused) return RestoreResult::kRefused;

    // The picture as it is now: a restore with a transition changes from it.
    const int shownBg = bgNumber;
    const int shownBgEffect = bgEffect;
    const std::array<int, kSlots> shownChara = charaNumber;
    smart_ptr<CScenarioState> held;
    if (captureFirst) held = CaptureState();

    if (gameVars)
        for (int i = 0; i < CScenarioState::kStoredVars; ++i) gameVars->SetVar(i, given.flags[i]);

    // The message at the saved position is shown again; its commands ran
    // when it was first read and do not run a second time.
    restoring = true;
    StartScenario(std::string(given.Name()));
    if (messageText) {
        messageText->Seek(given.textPosition);
        messageText->Layout(true);
    }
    restoring = false;
    nameString = given.nameString;

    // With captureFirst the screen and the music stay as they were.
    const CScenarioState& from = captureFirst ? *held : given;

    if (withTransition) {
        previousBg = shownBg;
        bgEffect = kRestoreEffect;
        bgRestored = true;
        bgFade.current = 0;
    } else {
        previousBg = -1;
        // Starting the scenario cleared the background's effect, which no
        // record holds. A screen that stays keeps it: background 0 under
        // effect 54 is the darkened screen, and without its effect it would
        // show picture 0 under the text until the next page.
        if (captureFirst) bgEffect = shownBgEffect;
    }
    bgNumber = from.bgNumber;

    for (std::size_t i = 0; i < kSlots; ++i) {
        CCounter& fade = charaFade[i];
        if (withTransition && shownChara[i] != -1 && from.charaId[i] == -1) {
            charaNumber[i] = shownChara[i];  // it leaves
            fade.current = kCharacterShown;
            fade.down = true;
            previousChara[i] = -1;
        } else if (withTransition) {
            previousChara[i] = shownChara[i];
            charaNumber[i] = from.charaId[i];
            fade.current = 0;
            fade.down = false;
        } else {
            charaNumber[i] = from.charaId[i];
            fade.current = kCharacterShown;
            fade.down = false;
            previousChara[i] = -1;
        }
        charaEffect[i] = kRestoreEffect;
        slotOrder[i] = from.slotOrder[i];
    }

    popup->Clear();
    for (int i = 0; i < from.UsedPopups(); ++i) {
        const CScenarioState::Popup& p = from.popups[i];
        if (p.kind == CPopupItem::kText)
            popup->AddText(p.index, p.x, p.y, kRestoreEffect, 0, kPopupLevelEnd, kPopupLevelStep);
        else
            popup->AddPicture(p.index, p.x, p.y, kRestoreEffect, 0, kPopupLevelEnd, kPopupLevelStep);
    }

    if (from.bgmNumber == -1) {
        if (musicPlayer) musicPlayer->Stop();
        bgmNumber = -1;
    } else {
        PlayBgm(from.bgmNumber, from.bgmLoop != 0);
    }
    return RestoreResult::kRestored;
}

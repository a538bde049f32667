#include "game/engine/scenario_state.h"

#include <algorithm>
#include <cstring>

namespace {

// The name key: the low byte of (position + offset) x multiplier. Fixed for
// all time; the key is computed when used rather than kept as a table.
constexpr std::uint8_t kNameKeyOffset = 0x3B;
constexpr std::uint8_t kNameKeyMultiplier = 0xA5;

constexpr std::uint32_t kChecksumMask = 0x5A3C1E72u;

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

std::uint32_t CScenarioState::Checksum() const {
    std::uint32_t s = bgmLoop;
    const std::int32_t values[kValueCount] = {textPosition, bgNumber,     charaId[0],   charaId[1], charaId[2],
                                              slotOrder[0], slotOrder[1], slotOrder[2], nameString, bgmNumber};
    for (std::int32_t v : values) s += static_cast<std::uint32_t>(v);
    for (std::uint8_t f : flags) s += f;
    const int used = UsedPopups();
    s += static_cast<std::uint32_t>(used);
    for (int i = 0; i < used; ++i) {
        const Popup& p = popups[i];
        s += static_cast<std::uint32_t>(p.index) + static_cast<std::uint32_t>(p.x) + static_cast<std::uint32_t>(p.y) +
             static_cast<std::uint32_t>(p.kind);
    }
    // Name bytes count as signed: a Shift-JIS byte of 0x80 or more subtracts.
    for (char c : StoredName()) s += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
    for (int i = 0; i < 3; ++i) s ^= s << 8;
    return s ^ kChecksumMask;
}

void CScenarioState::Serialize(CSerialize& stream) {
    std::int32_t* values[kValueCount] = {&textPosition, &bgNumber,     &charaId[0],   &charaId[1], &charaId[2],
                                         &slotOrder[0], &slotOrder[1], &slotOrder[2], &nameString, &bgmNumber};
    for (std::int32_t* v : values) stream.Serialize(*v);
    stream.Serialize(bgmLoop);
    for (std::uint8_t& f : flags) stream.Serialize(f);

    if (stream.IsStoring()) {
        std::int32_t count = UsedPopups();
        stream.Serialize(count);
        for (int i = 0; i < count; ++i) {
            Popup p = popups[i];
            stream.Serialize(p.index).Serialize(p.x).Serialize(p.y).Serialize(p.kind);
        }
        const std::string_view name = StoredName();
        for (std::size_t i = 0; i <= name.size(); ++i) {
            std::uint8_t b = static_cast<std::uint8_t>((i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0) ^ NameKey(i));
            stream.Serialize(b);
        }
        std::uint32_t sum = Checksum();
        stream.Serialize(sum);
        return;
    }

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

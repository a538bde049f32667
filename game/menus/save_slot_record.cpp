#include "game/menus/save_slot_record.h"

namespace {

// Reads or writes one of the histories. Reading stops at the first state
// that is damaged and reports it.
bool SerializeList(CSerialize& stream, std::vector<CScenarioState>& list) {
    std::int32_t count = static_cast<std::int32_t>(list.size());
    stream.Serialize(count);
    if (stream.IsStoring()) {
        for (CScenarioState& state : list) stream.Serialize(state);
        return true;
    }
    list.clear();
    const std::size_t size = stream.GetBuffer().size();
    const std::size_t position = stream.GetPosition();
    const std::size_t remaining = position < size ? size - position : 0;
    if (stream.IsFailed() || count < 0 || static_cast<std::size_t>(count) > remaining / CScenarioState::kMinStoredSize)
        return false;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        list.emplace_back();
        stream.Serialize(list.back());
        if (stream.IsFailed() || list.back().IsUnloaded()) return false;
    }
    return true;
}

}  // namespace

void SaveSlotRecord::Serialize(CSerialize& stream) {
    stream.Serialize(serial);
    stream.Serialize(time.wDay).Serialize(time.wDayOfWeek).Serialize(time.wHour).Serialize(time.wMilliseconds);
    // The minute goes out twice; on reading, the second copy is the one kept.
    stream.Serialize(time.wMinute).Serialize(time.wMinute);
    stream.Serialize(time.wMonth).Serialize(time.wSecond).Serialize(time.wYear);
    stream.Serialize(cleared);
    stream.Serialize(state);
    if (stream.IsStoring()) {
        if (isResumeSlot) {
            SerializeList(stream, stateListA);
            SerializeList(stream, stateListB);
        }
        return;
    }
    stateListA.clear();
    stateListB.clear();
    if (state.IsUnloaded()) return;
    // One damaged byte at the day of week must not turn a save into a new
    // game: the clear-data mark only counts on a cleared record.
    if (IsClearData() && cleared == 0) {
        state.MarkUnloaded();
        return;
    }
    if (isResumeSlot && !(SerializeList(stream, stateListA) && SerializeList(stream, stateListB))) {
        stateListA.clear();
        stateListB.clear();
        state.MarkUnloaded();
    }
}

bool ReadSlotRecord(const std::vector<std::uint8_t>& bytes, bool isResumeSlot, SaveSlotRecord& record) {
    record = SaveSlotRecord();
    record.isResumeSlot = isResumeSlot;
    bool whole = bytes.size() <= SaveSlotRecord::kMaxFileSize;
    if (whole) {
        CSerialize stream;
        stream.GetBuffer() = bytes;
        stream.SetStoring(false);
        record.Serialize(stream);
        whole = !stream.IsFailed() && !record.state.IsUnloaded() && stream.GetPosition() == bytes.size();
    }
    if (!whole) {
        record = SaveSlotRecord();
        record.isResumeSlot = isResumeSlot;
        record.state.MarkUnloaded();
    }
    return whole;
}

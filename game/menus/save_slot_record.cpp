#include "game/menus/save_slot_record.h"

namespace {

// The bytes of the header fields before the state.
constexpr std::size_t kHeaderSize = 23;

// Asks for the memory of a state about to be read: the lines up to the
// popup table's first few entries, and the popup count's line. The rest of
// the table is seldom in use; asked for with every state, it made a long
// history that no longer fits the caches fetch two or three of a state's
// ten lines in vain.
void PrefetchState(const CScenarioState* state) {
    if (!state) return;
    constexpr int kPopupsAsked = 4;
    const auto* end = reinterpret_cast<const char*>(&state->popups[kPopupsAsked]);
    for (const char* at = reinterpret_cast<const char*>(state); at < end; at += 64) __builtin_prefetch(at);
    // The last line, which steps from a start inside a line can miss.
    __builtin_prefetch(end - 1);
    __builtin_prefetch(&state->popupCount);
}

// Calls f on each state a history stores: the view's non-null states when
// there is a view, else the list's.
template <class F>
void ForEachStored(const std::vector<CScenarioState>& list, const SaveSlotRecord::History* view, F f) {
    if (!view) {
        for (const CScenarioState& state : list) f(state);
        return;
    }
    // The states are blocks of their own all over the heap, each found only
    // through its handle: read one at a time, a long history waits on memory
    // for every one. The states some places ahead are asked for meanwhile,
    // far enough that they have arrived when their turn comes.
    // Through the handles' raw pointers: a checked access also reads each
    // handle's count block, a second place in memory per state.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = view->size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) PrefetchState((*view)[i + kAhead].get());
        if (const CScenarioState* s = (*view)[i].get()) f(*s);
    }
}

// Writes one of the histories: its count, then its states.
void StoreList(CSerialize& stream, const std::vector<CScenarioState>& list, const SaveSlotRecord::History* view) {
    std::int32_t count = 0;
    ForEachStored(list, view, [&](const CScenarioState&) { ++count; });
    stream.Serialize(count);
    std::vector<std::uint8_t>& out = stream.GetBuffer();
    ForEachStored(list, view, [&](const CScenarioState& state) { state.AppendStored(out); });
}

// Reads one of the histories. Reading stops at the first state that is
// damaged and reports it.
bool LoadList(CSerialize& stream, std::vector<CScenarioState>& list) {
    std::int32_t count = 0;
    stream.Serialize(count);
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
            StoreList(stream, stateListA, historyA);
            StoreList(stream, stateListB, historyB);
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
    if (isResumeSlot && !(LoadList(stream, stateListA) && LoadList(stream, stateListB))) {
        stateListA.clear();
        stateListB.clear();
        state.MarkUnloaded();
    }
}

std::size_t SaveSlotRecord::StoredSize() const {
    std::size_t size = kHeaderSize + state.StoredSize();
    if (!isResumeSlot) return size;
    const auto add = [&size](const CScenarioState& s) { size += s.StoredSize(); };
    size += 4;
    ForEachStored(stateListA, historyA, add);
    size += 4;
    ForEachStored(stateListB, historyB, add);
    return size;
}

std::size_t SaveSlotRecord::StoredSizeEstimate() const {
    constexpr std::size_t kTypicalState = (CScenarioState::kMinStoredSize + CScenarioState::kMaxStoredSize) / 2;
    std::size_t states = stateListA.size() + stateListB.size();
    if (historyA) states += historyA->size();
    if (historyB) states += historyB->size();
    return kHeaderSize + state.StoredSize() + 8 + states * kTypicalState;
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

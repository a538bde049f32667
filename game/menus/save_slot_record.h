#pragma once
// SaveSlotRecord: one saved game as a slot file holds it. No header, magic or
// version: the file is the record's fields, little-endian, in this order:
//
//   offset  size  content
//    0       4    serial (u32), the save number shown on the data screen
//    4       2    time: wDay
//    6       2    time: wDayOfWeek (0xFFFF marks a clear-data record)
//    8       2    time: wHour
//   10       2    time: wMilliseconds
//   12       2    time: wMinute
//   14       2    time: wMinute again (reading keeps this second copy)
//   16       2    time: wMonth
//   18       2    time: wSecond
//   20       2    time: wYear
//   22       1    cleared
//   23      ...   the state (CScenarioState's stored form)
//   resume slot only: the count of stateListA (i32) and its states, then the
//   count of stateListB (i32) and its states.
//
// A slot file other than the resume slot's is 323 + 16 p + n bytes for a
// state with p popups and a name of n bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "frame/serialize.h"
#include "frame/smart_ptr.h"
#include "game/engine/scenario_state.h"
#include "platform/local_time.h"

class SaveSlotRecord : public ISerializable {
public:
    // The day of week of a record saved as clear data.
    static constexpr std::uint16_t kClearDataDay = 0xFFFF;
    // The largest slot file read or written: far more than a resume slot
    // with long histories needs, and a bound on what a damaged file costs.
    static constexpr std::size_t kMaxFileSize = 16u << 20;

    std::uint32_t serial = 0;
    platform::LocalTime time;
    std::uint8_t cleared = 0;
    CScenarioState state;
    std::vector<CScenarioState> stateListA;  // the engine's state history
    std::vector<CScenarioState> stateListB;  // the engine's choice history
    // Not stored: whether the lists are part of the file (the resume slot).
    bool isResumeSlot = false;
    // Not stored: when set, storing writes these histories (their non-null
    // states) in place of stateListA and stateListB, in the same form. The
    // resume save, written on every page, points them at the engine's own
    // histories instead of copying thousands of states into the record; they
    // must stay unchanged until the record is stored.
    using History = std::vector<smart_ptr<CScenarioState>>;
    const History* historyA = nullptr;
    const History* historyB = nullptr;

    // Writes or reads the record (the stream's direction decides). Reading
    // marks the state unloaded when the record cannot be whole: a damaged
    // state, a list count the data cannot hold, a damaged list state, or a
    // clear-data mark on a record that is not cleared.
    void Serialize(CSerialize& stream) override;
    // The number of bytes storing writes.
    std::size_t StoredSize() const;
    // A quick guess at StoredSize from the lengths of the histories alone,
    // without reading their states: each state counted halfway between the
    // smallest and the largest stored form.
    std::size_t StoredSizeEstimate() const;

    bool IsClearData() const { return time.wDayOfWeek == kClearDataDay; }
};

// Reads a record from the whole contents of a slot file. False, and the
// record is left as a new empty-slot record, when anything about the bytes
// is wrong, including bytes left over after the record.
bool ReadSlotRecord(const std::vector<std::uint8_t>& bytes, bool isResumeSlot, SaveSlotRecord& record);

// Reads a slot file of any bytes, as the resume slot and as another slot: the
// reader never fails hard, keeps every name inside its field and every popup
// count inside the table, and a file it accepts is exactly what writing the
// record gives back (but for the first copy of the minute, which reading
// drops).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/serialize.h"
#include "game/menus/save_slot_record.h"

namespace {

void CheckState(const CScenarioState& s) {
    if (!std::memchr(s.scenarioName, 0, CScenarioState::kNameSize)) std::abort();
    if (s.popupCount < 0 || s.popupCount > CScenarioState::kMaxPopups) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (bool resume : {false, true}) {
        SaveSlotRecord record;
        const bool accepted = ReadSlotRecord(bytes, resume, record);
        CheckState(record.state);
        if (!accepted) {
            if (!record.state.IsUnloaded() || !record.stateListA.empty() || !record.stateListB.empty()) std::abort();
            continue;
        }
        if (record.stateListA.size() + record.stateListB.size() > size / CScenarioState::kMinStoredSize) std::abort();
        for (const CScenarioState& s : record.stateListA) CheckState(s);
        for (const CScenarioState& s : record.stateListB) CheckState(s);
        if (record.IsClearData() && record.cleared == 0) std::abort();

        CSerialize again;
        again.Serialize(record);
        std::vector<std::uint8_t> expected = bytes;
        expected[12] = expected[14];
        expected[13] = expected[15];
        if (again.GetBuffer() != expected) std::abort();
    }
    return 0;
}

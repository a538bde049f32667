#pragma once
// CScenarioState: a snapshot of a running story, the unit of saving, loading
// and going back: which scenario file and where in it, what the screen shows
// (background, the three standing characters, the popups), the music, and
// game variables 0..249. The engine captures one per message (CaptureState)
// and puts the story back from one (RestoreState); a save slot stores one and,
// in the resume slot, the engine's two histories of them.
//
// Stored form, little-endian, no header:
//   textPosition, bgNumber, charaId[0..2], slotOrder[0..2], nameString,
//   bgmNumber                                    10 x i32
//   bgmLoop                                      1 byte
//   flags (game variables 0..249)                250 bytes
//   popupCount p                                 i32, 0..16
//   popups 0..p-1 as index, x, y, kind           16 x p bytes
//   scenarioName, scrambled, and its terminator  n + 1 bytes
//   checksum                                     u32
// The name is scrambled byte by byte with NameKey(position), its terminator
// too; the checksum covers every field above but itself. The two key
// constants and the checksum's mixing are part of the format: changing them
// makes every existing save read as empty.
//
// Reading never trusts the data: a popup count outside 0..16, a name that
// does not end within its 32 bytes, a stream that ends early or a checksum
// that does not match leave the record "unloaded" (IsUnloaded), the mark of
// an empty save slot, and nothing is written past the name field or the
// popup table.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frame/serialize.h"
#include "game/engine/engine_results.h"

class CScenarioEngine;

class CScenarioState : public ISerializable {
public:
    static constexpr std::size_t kNameSize = 32;  // 31 bytes and the terminator
    static constexpr int kStoredVars = 250;       // game variables 0..249
    static constexpr int kMaxPopups = 16;         // the popup window's capacity
    static constexpr int kValueCount = 10;        // the i32 values before bgmLoop
    // The smallest stored record: no popups, an empty name.
    static constexpr std::size_t kMinStoredSize = 4 * kValueCount + 1 + kStoredVars + 4 + 1 + 4;
    // The largest: 16 popups, a 31-byte name.
    static constexpr std::size_t kMaxStoredSize = kMinStoredSize + 16 * kMaxPopups + kNameSize - 1;
    // The name of a record that holds no game (an empty or damaged slot).
    static constexpr std::string_view kUnloadedName = "***unloaded***";

    struct Popup {
        std::int32_t index = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t kind = 0;  // 0 picture, 1 text
    };

    char scenarioName[kNameSize] = {};
    std::int32_t textPosition = 0;
    std::int32_t bgNumber = 0;
    std::int32_t charaId[3] = {};
    std::int32_t slotOrder[3] = {};
    std::int32_t nameString = 0;
    std::int32_t bgmNumber = 0;
    std::uint8_t bgmLoop = 0;
    std::uint8_t flags[kStoredVars] = {};
    Popup popups[kMaxPopups] = {};
    std::int32_t popupCount = 0;

    CScenarioState() = default;
    CScenarioState(const CScenarioState&) = default;
    CScenarioState& operator=(const CScenarioState&) = default;
    ~CScenarioState() override = default;

    // Writes or reads the record in its stored form (the stream's direction
    // decides). Storing writes at most 16 popups.
    void Serialize(CSerialize& stream) override;
    // Appends the stored form, as Serialize writes it.
    void AppendStored(std::vector<std::uint8_t>& out) const;
    // The number of bytes the stored form takes.
    std::size_t StoredSize() const;

    std::uint32_t Checksum() const;

    // The scenario name up to its terminator (all 32 bytes when there is none).
    std::string_view Name() const;
    // Sets the name; false, and the name is left alone, when it does not fit
    // in 31 bytes.
    bool SetName(std::string_view name);

    // Makes the record the empty-slot record: the unloaded name, text
    // position 0 and no popups.
    void MarkUnloaded();
    bool IsUnloaded() const { return Name() == kUnloadedName; }

    // The popups in use: popupCount held to 0..16.
    int UsedPopups() const;

    // The byte the name's byte at `position` is scrambled with.
    static std::uint8_t NameKey(std::size_t position);

private:
    // The name as stored: at most 31 bytes, also when the field was filled
    // without a terminator.
    std::string_view StoredName() const;
    // Checksum with the stored name already looked up.
    std::uint32_t Checksum(std::string_view storedName) const;
    bool LoadName(CSerialize& stream);
};

// A game variable a saved game keeps (0..249) whose value a byte cannot
// hold is said where the scenario set it: capturing a state does not say it
// again for that variable.
void MarkStoredVarSaid(int index);

// Whether the engine can be put back to the record: the record holds a game,
// its scenario file loads and the text position lies inside it, the
// background, characters and name string are empty or entries of the
// engine's lists, the slot order names slots, and every popup is an entry of
// its list. kRefused, with one line on the error output saying why, when it
// cannot. Nothing changes either way. The music number is not
// checked against the music list: the engine records numbers past it (and
// plays nothing) itself, so saves hold them.
RestoreResult CheckRestorable(CScenarioEngine& engine, const CScenarioState& record);

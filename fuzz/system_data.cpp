// The system data file on any bytes, taken as the game takes it at start:
// the default settings, the file loaded over them and the loaded settings
// applied; then what reads the flags of a played game (the completion
// counts, the message-speed button, the variables a new game takes from the
// flags) and the table as a save writes it, which must read back to the same
// flags.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/serialize.h"
#include "game/engine/scenario_engine.h"
#include "game/menus/reading_steps.h"
#include "game/scenes/completion_counters.h"
#include "game/shell/flag_table.h"
#include "game/shell/game_data.h"
#include "game/shell/game_vars.h"
#include "game/shell/system_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> block(data, data + size);

    CGameData game;
    auto flags = MakeSmart<CFlagTable>();
    auto vars = MakeSmart<CVarTable>();
    game.SetFlagTable(flags);
    game.SetVarTable(vars);
    CGameVars& v = *game.GetGameVars();
    v.SetDefaultSettings();
    LoadSystemDataImage(*flags, block);
    {
        // Every whole value the file holds is a flag now (but those the
        // settings were applied to afterwards).
        for (std::size_t i = 0; i + 4 <= size && i < kSystemDataSize; i += 4) {
            const std::int32_t value = static_cast<std::int32_t>(block[i] | block[i + 1] << 8 | block[i + 2] << 16 |
                                                                 std::uint32_t(block[i + 3]) << 24);
            if (flags->At(static_cast<int>(i / 4)) != value) std::abort();
        }
    }
    v.ApplyLoadedSettings();

    if (CountMarksSet(v) > 15 || CountCGsSeen(v) > 300 || CountEndingsSeen(v) > 15 || CountRecollectionsSeen(v) > 41 ||
        CountHeroineEndingsSeen(v) > 4)
        std::abort();
    v.InitGameVars();
    v.MergeIntoSystemFlags();

    CScenarioEngine engine;
    engine.SetGameVars(game.GetGameVars());
    reading::CycleMessageSpeed(engine);
    if (v.GetMessageSpeed() < 0 || v.GetMessageSpeed() >= CScenarioEngine::kSpeeds) std::abort();

    // The table as the save writes it reads back to the same flags.
    CSerialize stream;
    stream.Serialize(*flags);
    std::vector<std::uint8_t>& saved = stream.GetBuffer();
    if (saved.size() != kSystemDataSize) std::abort();
    CFlagTable back;
    LoadSystemDataImage(back, saved);
    for (int i = 0; i < kTableSize; ++i)
        if (back.At(i) != flags->At(i)) std::abort();
    return 0;
}

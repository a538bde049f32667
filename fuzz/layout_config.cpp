// The layout configuration on any bytes, read by a scenario engine wired as
// the game's (see engine_rig.h): whatever the reading gives, the engine then
// shows a few pages of a story in the window it describes, at each of its
// message speeds, with the parts, marks, buttons and pictures it named.
// A list shorter than the window needs raises the game's index exception,
// which ends the game with a message: that is an outcome, not a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/exceptions.h"
#include "frame/memory_file.h"
#include "fuzz/engine_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kStory[] =
        "<BGCG 1><StandCharaIn 0, 1><NameString 0>first page of the story<HR>"
        "<BGCG 2, 3><TextIn 0, 10, 10, 0>a second, longer page that has to wrap "
        "at the window's width at least once or twice<HR>third<HR>";
    static const std::string story = RegisterMemoryFile(kStory, sizeof kStory - 1);
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = RegisterMemoryFile(block.data(), static_cast<std::uint32_t>(block.size()));
    try {
        fuzz_rig::EngineRig rig;
        CScenarioEngine& engine = rig.engine;
        // The file is in memory: it always reads.
        if (engine.LoadConfig(name) == LayoutRead::kUnreadable) std::abort();

        rig.data.GetGameVars()->SetFlag(106, 1);
        engine.StartScenario(story);
        for (int speed = 0; speed < CScenarioEngine::kSpeeds; ++speed) {
            engine.SetMessageSpeed(speed);
            rig.Frames(3);
            engine.AdvanceMessage(false);
        }
        engine.ShowBackLogEntry(1);
        rig.Frames(1);
    } catch (const CException&) {
    }
    UnregisterMemoryFile(block.data());
    return 0;
}

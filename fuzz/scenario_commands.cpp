// A scenario of any bytes run by a scenario engine wired as the game's (see
// engine_rig.h): message after message is laid out and its command tags run
// with their arguments, with frames of the story picture between them, a
// jump starting the scenario it names (the same file under two names), the
// backlog replayed, and at the end the engine's state captured and restored
// into a second engine, as a save and a load would: a state the engine
// reached by itself is one it can be put back to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/engine_rig.h"
#include "game/engine/scenario_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_rig::ScratchFolder& folder = fuzz_rig::Content();
    const Bytes bytes(data, data + size);
    folder.Write("scenario/a.html", bytes);
    folder.Write("scenario/b.html", bytes);

    fuzz_rig::EngineRig rig;
    CScenarioEngine& engine = rig.engine;
    if (engine.LoadConfig(fuzz_rig::MemoryLayout()) != LayoutRead::kWhole) std::abort();
    engine.SetHistorySwitch(true);
    engine.StartScenario("scenario/a.html");
    int starts = 0;
    for (int message = 0; message < 32 && !engine.IsStopped(); ++message) {
        rig.Frames(1);
        if (engine.IsScenarioChanged() && starts < 4) {
            ++starts;
            engine.StartScenario(engine.GetScenarioName());
        } else if (engine.AdvanceMessage(false) == MessageStep::kEnded) {
            break;
        }
    }
    engine.ShowBackLogEntry(1);
    engine.ShowBackLogEntry(2);
    rig.Frames(1);

    // Only a state of a loaded scenario is saved.
    if (engine.GetScenarioPath().empty()) return 0;
    const smart_ptr<CScenarioState> state = engine.CaptureState();
    fuzz_rig::EngineRig other;
    if (other.engine.LoadConfig(fuzz_rig::MemoryLayout()) != LayoutRead::kWhole) std::abort();
    if (other.engine.RestoreState(state, false, false) != RestoreResult::kRestored) std::abort();
    other.Frames(2);
    return 0;
}

#include "game/menus/adv_mode_factory.h"

// Each mode's header goes here, one include per paragraph.

namespace {

using ModeMaker = CAdvMode* (*)();

template <class Mode>
CAdvMode* Make() {
    return new Mode;
}

// One entry per mode number, each on its own line between comments so that
// modes can be added independently: replace nullptr with &Make<Class>.
// A null entry is a mode this game does not have (yet).
constexpr ModeMaker kMakers[CAdvModeFactory::kModes] = {
    // 0: reading (CAdvMessageMode)
    nullptr,
    // 1: auto-play (CAdvMode1)
    nullptr,
    // 2: skip (CAdvMode2)
    nullptr,
    // 3: the choice (CAdvScenarioListMode)
    nullptr,
    // 4: window hidden (CAdvMode4)
    nullptr,
    // 5: in-game menu (CAdvMode5)
    nullptr,
    // 6: back to reading (CAdvMode6)
    nullptr,
    // 7: no mode
    nullptr,
    // 8: cinema reading (CAdvMode8)
    nullptr,
    // 9: replay reading (CAdvEventReplayMode)
    nullptr,
    // 10: scripted auto-play (CAdvMode10)
    nullptr,
    // 11: settings (CAdvConfigMode)
    nullptr,
    // 12: rewind (CAdvMode12)
    nullptr,
    // 13: history replay (CAdvMode13)
    nullptr,
    // 14: in-game save (CAdvSaveMode)
    nullptr,
    // 15: in-game load (CAdvLoadMode)
    nullptr,
};

}  // namespace

smart_ptr<CAdvMode> CAdvModeFactory::CreateMode(int n) {
    smart_ptr<CAdvMode> mode;
    if (n < 0 || n >= kModes || !kMakers[n]) return mode;
    mode.Add(kMakers[n]());
    mode->SetEngine(engine_);
    return mode;
}

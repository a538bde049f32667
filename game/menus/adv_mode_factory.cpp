#include "game/menus/adv_mode_factory.h"

// Each mode's header goes here, one include per paragraph.

#include "game/menus/adv_config_mode.h"
#include "game/menus/adv_data_modes.h"
#include "game/menus/adv_menu_mode.h"
#include "game/menus/auto_play_mode.h"
#include "game/menus/choice_mode.h"
#include "game/menus/event_replay_mode.h"
#include "game/menus/message_mode.h"
#include "game/menus/page_timer_modes.h"
#include "game/menus/rewind_modes.h"
#include "game/menus/window_modes.h"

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
    &Make<CAdvMessageMode>,
    // 1: auto-play (CAdvMode1)
    &Make<CAdvMode1>,
    // 2: skip (CAdvMode2)
    &Make<CAdvMode2>,
    // 3: the choice (CAdvScenarioListMode)
    &Make<CAdvScenarioListMode>,
    // 4: window hidden (CAdvMode4)
    &Make<CAdvMode4>,
    // 5: in-game menu (CAdvMode5)
    &Make<CAdvMode5>,
    // 6: back to reading (CAdvMode6)
    &Make<CAdvMode6>,
    // 7: no mode
    nullptr,
    // 8: cinema reading (CAdvMode8)
    &Make<CAdvMode8>,
    // 9: replay reading (CAdvEventReplayMode)
    &Make<CAdvEventReplayMode>,
    // 10: scripted auto-play (CAdvMode10)
    &Make<CAdvMode10>,
    // 11: settings (CAdvConfigMode)
    &Make<CAdvConfigMode>,
    // 12: rewind (CAdvMode12)
    &Make<CAdvMode12>,
    // 13: history replay (CAdvMode13)
    &Make<CAdvMode13>,
    // 14: in-game save (CAdvSaveMode)
    &Make<CAdvSaveMode>,
    // 15: in-game load (CAdvLoadMode)
    &Make<CAdvLoadMode>,
};

}  // namespace

smart_ptr<CAdvMode> CAdvModeFactory::CreateMode(int n) {
    smart_ptr<CAdvMode> mode;
    if (n < 0 || n >= kModes || !kMakers[n]) return mode;
    mode.Add(kMakers[n]());
    mode->SetEngine(engine_);
    return mode;
}

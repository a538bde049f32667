// The reading mode's resume save: slot -1 after each new page with text. A
// failure does not stop play; it is reported, at most once a minute, so a
// full disk or a read-only folder does not go unnoticed nor flood the log.

#include <cstdint>
#include <cstdio>

#include "game/engine/scenario_engine.h"
#include "game/menus/message_mode.h"
#include "game/menus/save_manager.h"
#include "platform/clock.h"

namespace {

constexpr std::uint32_t kReportInterval = 60000;

bool reported = false;
std::uint32_t lastReport = 0;

}  // namespace

void WriteResumeSave(CScenarioEngine& engine) {
    if (GetSaveManager()->SaveGame(-1, borrow(&engine), false)) return;
    const std::uint32_t now = platform::NowMs();
    if (reported && now - lastReport < kReportInterval) return;
    reported = true;
    lastReport = now;
    std::fputs("morvel: the resume save (save/save-1.sav) could not be written; play goes on\n", stderr);
}

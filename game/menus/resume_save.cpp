// The reading mode's resume save: slot -1 after each new page with text. The
// record and its bytes are made here, from the engine as it is now; the file
// is written by the resume save writer's thread, so a slow disk never holds
// up a frame. A failure does not stop play; it is reported, at most once a
// minute.

#include <cstdint>
#include <utility>
#include <vector>

#include "game/engine/scenario_engine.h"
#include "game/menus/message_mode.h"
#include "game/menus/resume_save_writer.h"
#include "game/menus/save_manager.h"
#include "game/shell/game_numbers.h"
#include "game/shell/game_vars.h"

void WriteResumeSave(CScenarioEngine& engine) {
    // A new resume point: the roll seen after the one before says nothing
    // of what follows this page.
    if (CGameVars* vars = engine.GetGameVars().get()) vars->SetFlag(flag::kResumeRollSeen, 0);
    std::vector<std::uint8_t> bytes;
    if (!GetSaveManager()->EncodeResumeSave(engine, bytes)) {
        GetResumeSaveWriter()->ReportFailure();
        return;
    }
    GetResumeSaveWriter()->Hand(std::move(bytes));
}

void FlushResumeSave() { GetResumeSaveWriter()->Flush(); }

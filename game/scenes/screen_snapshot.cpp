/*
 * Copies a picture into a fresh plane, so that later drawing on the source leaves the kept frame
 * alone.
 */
#include "game/scenes/screen_snapshot.h"

#include "game/scenes/scene_blt.h"
#include "game/shell/game_main.h"
#include "game/shell/game_system.h"
#include "game/shell/scene_base.h"
#include "game/transitions/game_screen.h"
#include "graphics/plane.h"

void KeepScreenSnapshot(CScene& scene, CPlane* source) {
    CGameMain* main = scene.GetGameMain();
    if (!main || !source || source->IsNull()) return;
    smart_ptr<CGameSystem> system = main->GetGameSystem();
    if (!system) return;
    CPlane copy;
    // ResizeForDrawing returns 0 on success. On failure entry 1 keeps whatever it held before.
    if (copy.IsNull() || copy->ResizeForDrawing(game_screen::kWidth, game_screen::kHeight) != 0) return;
    BltMode0(&copy, *source, 0, 0);
    system->SetAt(copy, 1);
}

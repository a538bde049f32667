/*
 * Passes the per-frame input step to the top scene, after a dynamic cast has shown it to be a
 * mode.
 */
#include "game/menus/adv_mode_control.h"

#include "game/menus/adv_mode.h"

CAdvModeControl::~CAdvModeControl() = default;

smart_ptr<CAdvMode> CAdvModeControl::GetMode() { return GetScene().DynamicCast<CAdvMode>(); }

void CAdvModeControl::OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) {
    smart_ptr<CAdvMode> mode = GetMode();
    if (mode) mode->OnInput(key, mouse);
}

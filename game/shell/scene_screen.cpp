/*
 * Asks the calling thread's plane factory for its screen.
 */
#include "game/shell/scene_screen.h"

#include "graphics/plane.h"

CScreenBinding* ThreadScreenBinding() {
    smart_ptr<CPlaneFactory>* factory = CThreadLocalPlaneFactory.GetRef();
    return factory && *factory ? (*factory)->GetScreen() : nullptr;
}

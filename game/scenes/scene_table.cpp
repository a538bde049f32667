#include "game/scenes/scene_table.h"

#include "game/shell/scene_factory.h"

void RegisterGameScenes() {
    // One line per built scene, in scene-number order.
}

/*
 * Supplies what a voice skit needs: the cue file's path and the factory for its sounds.
 */
#include "game/scenes/skit_voices.h"

#include "game/shell/game_main.h"
#include "game/shell/heroine_keys.h"
#include "game/shell/scene_base.h"

std::string SkitCueFile(int heroine) {
    if (heroine < 0 || heroine >= kHeroineCount) return {};
    return std::string("./cfg/") + HeroineLabelKeys[heroine] + "_man.txt";
}

smart_ptr<CSoundFactory> SkitVoiceFactory(const CScene& scene) {
    CGameMain* main = scene.GetGameMain();
    // The false marks the pointer as not owning, so releasing it leaves the game's factory alone.
    return main ? smart_ptr<CSoundFactory>(&main->GetSoundFactory(), false) : smart_ptr<CSoundFactory>();
}

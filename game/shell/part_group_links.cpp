/*
 * Carries settings and requests from callers to the objects in the part group, checking for a
 * missing object before touching it, so settings may be applied before the group is wired.
 */
#include "game/shell/part_group_links.h"

#include "game/engine/html_text.h"
#include "game/shell/game_main.h"
#include "game/shell/part_group.h"
#include "game/shell/sound_player.h"
#include "sound/sound_list_player.h"

void ApplyBandSettings(CPartGroup& group, int mode, int percentage) {
    if (!group.bandPart) return;
    group.bandPart->SetMode(mode);
    group.bandPart->SetPercentage(percentage);
}

void ApplyMusicVolume(CPartGroup& group, int centibel) {
    if (group.musicPlayer) group.musicPlayer->SetVolume(centibel);
}

void ApplyMusicEnable(CPartGroup& group, bool enable) {
    if (group.musicPlayer) group.musicPlayer->SetEnable(enable);
}

void ApplySoundListVolume(CPartGroup& group, int centibel) {
    if (group.soundListPlayer) group.soundListPlayer->m_volume = centibel;
}

void ApplySoundListEnable(CPartGroup& group, bool enable) {
    if (!group.soundListPlayer) return;
    CSoundListPlayer& player = *group.soundListPlayer;
    // The test reads the old flag, before the new one is stored. Going from off to on, or from off
    // to off, resets and releases, while switching a running player off leaves its sounds loaded.
    if (!player.m_enabled) {
        player.ResetPlayState();
        player.ReleaseAll();
    }
    player.m_enabled = enable;
}

// The option switches the ruby pass of the message text.
void ApplyMessageTextOption(CPartGroup& group, bool option, bool relayout) {
    if (!group.engine) return;
    const smart_ptr<CHtmlText> text = group.engine->GetTextObject();
    if (!text) return;
    // Set before Layout so that the new layout can follow it. Without relayout the text already
    // laid out is left alone.
    text->rubyEnabled = option;
    if (relayout) text->Layout(true);
}

std::string LastScenarioName(CPartGroup& group) {
    return group.engine ? group.engine->GetScenarioFileName() : std::string();
}

void RequestFullCaptureOf(CPartGroup& group) {
    if (CGameMain* main = group.GetGameMain()) main->RequestFullCapture();
}

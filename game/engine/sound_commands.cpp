// Script commands that play and stop sound effects, music and voices.

#include <climits>

#include "game/engine/command_table.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "game/shell/game_vars.h"
#include "game/shell/mode_numbers.h"
#include "game/shell/sound_player.h"
#include "sound/sound_list_player.h"

// The commands work on the engine's sound state.
struct CScenarioEngine::SoundCommands {
    static bool VoiceModeOn(const CScenarioEngine& e);
    static void PlaySoundEffect(CScenarioEngine& e, const CommandArgs& args);
    static void StopSoundEffect(CScenarioEngine& e, const CommandArgs& args);
    static void PlayMusic(CScenarioEngine& e, const CommandArgs& args, bool fadeIn);
    static bool Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& args);
};

// The voice plays only in the base modes where lines are read: reading,
// auto-play, a replay's reading and the history replay.
bool CScenarioEngine::SoundCommands::VoiceModeOn(const CScenarioEngine& e) {
    // Without game variables the base mode is unknown, so no voice plays.
    if (!e.gameVars) return false;
    const mode::ModeNo base = e.gameVars->GetBaseMode();
    return base == mode::kReading || base == mode::kAutoPlay || base == mode::kReplayReading ||
           base == mode::kHistoryReplay;
}

// "SEPLAY" n, optional a = 0, optional b = 0.
void CScenarioEngine::SoundCommands::PlaySoundEffect(CScenarioEngine& e, const CommandArgs& args) {
    CSoundListPlayer* player = e.soundEffects.get();
    const int n = args.n[0];
    // Without a player there is no count to check against, so the command does nothing and reports
    // nothing.
    if (!player) return;
    if (n < 0 || n >= player->GetCount()) {
        script::ReportRefused(e, args.tag, "SEPLAY",
                              script::NotInList("sound effect", n, "sound-effect list", player->GetCount()));
        return;
    }
    // The sign of a picks the way of playing: -3 asks for 3 repeats and hands over b, 1 loops, 0
    // plays without looping. In the last two cases b is not used.
    const int a = args.n[1];
    if (a < 0) {
        // -a as a 64-bit value: INT_MIN has no positive int.
        const long long times = -static_cast<long long>(a);
        // INT_MIN gives 2147483648, one more than an int holds, and is cut to 2147483647.
        player->PlayRepeat(n, times > INT_MAX ? INT_MAX : static_cast<int>(times), args.n[2]);
    } else if (a > 0) {
        player->PlayLoopIfStopped(n);
    } else {
        player->PlayIfStopped(n);
    }
}

// "SESTOP" n: -1 stops every sound effect.
void CScenarioEngine::SoundCommands::StopSoundEffect(CScenarioEngine& e, const CommandArgs& args) {
    CSoundListPlayer* player = e.soundEffects.get();
    const int n = args.n[0];
    if (!player) return;
    // Tested before the range check, which would otherwise refuse -1 as a number outside the list.
    // From -2 down the number is refused.
    if (n == -1) {
        player->ReleaseAll();
    } else if (n < -1 || n >= player->GetCount()) {
        script::ReportRefused(e, args.tag, "SESTOP",
                              script::NotInList("sound effect", n, "sound-effect list", player->GetCount(), "-1: all"));
    } else {
        player->Stop(n);
    }
}

// "BGMPLAY" / "BGMFADEPLAY" n, optional l = 1.
void CScenarioEngine::SoundCommands::PlayMusic(CScenarioEngine& e, const CommandArgs& args, bool fadeIn) {
    const int n = args.n[0];
    // Leaving here also skips the mark at the end, so music is not recorded as played when there
    // is no player.
    if (!e.musicPlayer) return;
    if (n < 0 || n >= e.musicPlayer->GetCount()) {
        script::ReportRefused(e, args.tag, fadeIn ? "BGMFADEPLAY" : "BGMPLAY",
                              script::NotInList("music", n, "music list", e.musicPlayer->GetCount()));
        return;
    }
    // Any value other than 0 loops, negative ones included.
    const bool loop = args.n[1] != 0;
    if (fadeIn) {
        e.PlayBgmFadeIn(n, loop, 5000);
    } else {
        e.PlayBgm(n, loop);
    }
    // Reached only by a number that passed the list check, so a refused command marks nothing.
    if (e.gameVars) e.gameVars->MarkMusicPlayed(n);
}

// Only forwards: the work sits in a struct nested in the engine, which has a member's access to
// the engine's state.
bool script::RunSoundCommand(CScenarioEngine& e, ScriptCommand command, const CommandArgs& args) {
    return CScenarioEngine::SoundCommands::Run(e, command, args);
}

// True means that the command is a sound command, not that something was heard: refused commands
// and those without a player return true as well.
bool CScenarioEngine::SoundCommands::Run(CScenarioEngine& e, ScriptCommand command, const CommandArgs& args) {
    switch (command) {
        case ScriptCommand::kSEPlay: PlaySoundEffect(e, args); return true;
        case ScriptCommand::kSEStop: StopSoundEffect(e, args); return true;
        case ScriptCommand::kBGMPlay: PlayMusic(e, args, false); return true;
        case ScriptCommand::kBGMFadePlay: PlayMusic(e, args, true); return true;
        case ScriptCommand::kBGMStop:
        case ScriptCommand::kBGMFadeStop:
            if (e.musicPlayer) e.musicPlayer->Stop();
            // Set even without a music player. As list numbers start at 0, -1 cannot be mistaken
            // for a piece of music.
            e.bgmNumber = -1;
            return true;
        // Goes further than "SESTOP" with -1, which releases the effects but does not reset the
        // play state.
        case ScriptCommand::kSEAllStop:
            if (e.soundEffects) {
                e.soundEffects->ReleaseAll();
                e.soundEffects->ResetPlayState();
            }
            return true;
        case ScriptCommand::kVoice:
            // The empty name is tested before the mode, so the author is told of it in every mode.
            // A named voice outside the reading modes is skipped without a report.
            if (args.text.empty()) {
                script::ReportRefused(e, args.tag, "VOICE", "no voice name");
            } else if (VoiceModeOn(e)) {
                e.PlayVoice(args.text, args.tag);
            }
            return true;
        // Leaves the command to the caller, with nothing changed here.
        default: return false;
    }
}

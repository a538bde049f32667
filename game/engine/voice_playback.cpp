// Voices: spoken lines are Ogg Vorbis files below "./snd/voice/", named in
// the scenario by the VOICE command, played one at a time as the engine's
// current voice. A heroine's lines begin with her prefix, and the player can
// switch each heroine's voice off.

#include <cctype>
#include <string>

#include "frame/file.h"
#include "game/engine/scenario_engine.h"
#include "game/shell/game_main.h"
#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
#include "platform/diagnostics.h"
#include "sound/sound.h"
#include "sound/sound_factory.h"

namespace {

// The heroines' voice-file prefixes, heroine 0 to 4 (fixed with the voice
// data); the flag HeroineVoice(row) switches her voice. No prefix begins
// another.
constexpr const char* kHeroinePrefixes[] = {"ha_", "ka_", "mi_", "na_", "sa_"};

// The row whose prefix begins the name (letters compared in lower case), or
// -1. A later row that matches replaces an earlier one.
int HeroineOf(const std::string& name) {
    int heroine = -1;
    for (int row = 0; row < static_cast<int>(std::size(kHeroinePrefixes)); ++row) {
        const std::string prefix = kHeroinePrefixes[row];
        if (name.size() < prefix.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < prefix.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(name[i])) == static_cast<unsigned char>(prefix[i]);
        if (match) heroine = row;
    }
    return heroine;
}

// A voice name is a file name, never a path: it must not leave the folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

// "./snd/voice/" + name + ".ogg" below the current directory, or below the
// last data folder when it is not there.
std::string VoicePath(const std::string& name) {
    const std::string path = "./snd/voice/" + name + ".ogg";
    const std::string rest = path.substr(2);
    if (!CFile::IsExist(CFile::GetCurrentDir() + rest)) {
        const smart_ptr<std::vector<std::string>> roots = CGameMain::GetDataRoot();
        if (roots && !roots.get()->empty()) return roots.get()->back() + "\\" + rest;
    }
    return path;
}

}  // namespace

void CScenarioEngine::PlayVoice(const std::string& name) {
    if (gameVars->GetFlag(flag::kVoicesOff) != 0) return;
    const int heroine = HeroineOf(name);
    if (heroine >= 0 && gameVars->GetFlag(flag::HeroineVoice(heroine)) == 0) return;
    if (!IsPlainName(name)) {
        platform::ReportError("voice: refused name \"" + name + "\"");
        return;
    }

    // Voices are decoded whole: they are short, and a voice started on every
    // message should not start a thread each time.
    const bool streamMode = soundFactory->IsStreamMode();
    soundFactory->SetStreamMode(false);
    currentVoice = soundFactory->Create(VoicePath(name));
    if (currentVoice) {
        currentVoice->SetVolume(VolumeToCentibel(gameVars->GetFlag(flag::kVoiceVolume)));
        currentVoice->SetLoopPlay(false);
        currentVoice->Play();
    }
    soundFactory->SetStreamMode(streamMode);
    voiceStatus = 0;
}

void CScenarioEngine::StopVoice() {
    if (currentVoice && currentVoice->IsPlay()) currentVoice->Stop();
    voiceStatus = 0;
}

int CScenarioEngine::PollVoice() {
    if (!currentVoice) return voiceStatus = -1;
    if (currentVoice->IsPlay()) return voiceStatus = 1;
    // The first poll after the voice ended reports it once.
    if (voiceStatus == 1) return voiceStatus = 2;
    return voiceStatus = 0;
}

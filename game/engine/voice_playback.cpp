// Voices: spoken lines are Ogg Vorbis files below "./snd/voice/", named in
// the scenario by the VOICE command, played one at a time as the engine's
// current voice. A heroine's lines begin with her prefix, and the player can
// switch each heroine's voice off.

#include <cctype>
#include <string>
#include <string_view>

#include "frame/file.h"
#include "frame/load_report.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/script_commands.h"
#include "game/shell/game_main.h"
#include "game/shell/game_vars.h"
#include "game/shell/name_tables.h"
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What a "/" that ended the name in the tag cut off ("ha_0001" of
// "<VOICE voice/ha_0001>"); empty when the tag goes on with blanks or ends
// there ("<VOICE ha_0001/>", "<VOICE ha_0001 />").
std::string CutByASlash(const std::string& name, const char* tag) {
    if (!tag) return std::string();
    const char* p = tag;
    while (*p && !IsBlank(*p) && *p != '>') ++p;  // the keyword
    while (IsBlank(*p)) ++p;
    if (std::string_view(p).substr(0, name.size()) != name) return std::string();
    p += name.size();
    if (*p != '/') return std::string();
    const char* begin = p;
    while (*p && !IsBlank(*p) && *p != '>') ++p;
    return p > begin + 1 ? std::string(begin, p) : std::string();
}

// A "/", "\\" or ":" in a Shift-JIS name, never the second byte of a
// double-byte character.
bool HoldsFolderOrDrive(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            ++i;
        else if (c == '/' || c == '\\' || c == ':')
            return true;
    }
    return false;
}

// Why a voice name is refused: a voice is a file of snd/voice/, named alone,
// so its name must not lead out of that folder. Empty when it may play.
std::string WhyVoiceNameRefused(const std::string& name, const char* tag) {
    static const std::string kNamed = "; a voice is named by its file in snd/voice/ alone, without \".ogg\"";
    if (const std::string cut = CutByASlash(name, tag); !cut.empty())
        return "the voice name \"" + name + cut + "\" holds a folder (a \"/\" ends the name in the tag, leaving \"" +
               name + "\")" + kNamed;
    if (HoldsFolderOrDrive(name)) return "the voice name \"" + name + "\" holds a folder or a drive" + kNamed;
    return std::string();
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

void CScenarioEngine::PlayVoice(const std::string& name, const char* tag) {
    if (name.empty()) return;
    // Judged before anything else, whatever the player's switches.
    if (const std::string why = WhyVoiceNameRefused(name, tag); !why.empty()) {
        script::ReportRefused(*this, tag, "VOICE", why);
        return;
    }
    if (gameVars->GetFlag(flag::kVoicesOff) != 0) return;
    const int heroine = HeroineOf(name);
    if (heroine >= 0 && gameVars->GetFlag(flag::HeroineVoice(heroine)) == 0) return;

    // Voices are decoded whole: they are short, and a voice started on every
    // message should not start a thread each time.
    const bool streamMode = soundFactory->IsStreamMode();
    soundFactory->SetStreamMode(false);
    {
        // A voice that does not load is said with the <VOICE> that named it.
        const LoadAsker asker(tag ? script::WhereInScenario(*this, tag) : std::string());
        currentVoice = soundFactory->Create(VoicePath(name));
    }
    if (currentVoice) {
        currentVoice->SetVolume(VolumeToCentibel(gameVars->GetFlag(flag::kVoiceVolume)));
        currentVoice->SetLoopPlay(false);
        currentVoice->Play();
    }
    soundFactory->SetStreamMode(streamMode);
    voiceStatus = VoiceStatus::kNotPlaying;
}

void CScenarioEngine::StopVoice() {
    if (currentVoice && currentVoice->IsPlay()) currentVoice->Stop();
    voiceStatus = VoiceStatus::kNotPlaying;
}

VoiceStatus CScenarioEngine::PollVoice() {
    if (!currentVoice) return voiceStatus = VoiceStatus::kNone;
    if (currentVoice->IsPlay()) return voiceStatus = VoiceStatus::kPlaying;
    // The first poll after the voice ended reports it once.
    if (voiceStatus == VoiceStatus::kPlaying) return voiceStatus = VoiceStatus::kJustEnded;
    return voiceStatus = VoiceStatus::kNotPlaying;
}

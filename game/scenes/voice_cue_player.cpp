#include "game/scenes/voice_cue_player.h"

#include <algorithm>
#include <limits>

#include "frame/file.h"
#include "frame/string_scanner.h"
#include "game/shell/game_main.h"

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The bytes that may follow a first byte in a double-byte character.
bool IsSecondByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// A folder separator in the name would let a cue file reach files outside
// the voice folder ("../../save/..."). The second byte of a double-byte
// character may be 0x5C and is not a separator; a first byte followed by
// anything else (a slash, say) takes nothing with it.
bool HasSeparator(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (CStringScanner::IsLeadByte(c) && i + 1 < name.size() &&
            IsSecondByte(static_cast<unsigned char>(name[i + 1])))
            ++i;
        else if (c == '/' || c == '\\')
            return true;
    }
    return false;
}

}  // namespace

CVoiceCuePlayer::CVoiceCuePlayer(smart_ptr<CSoundFactory> factory) : factory_(factory) {}

bool CVoiceCuePlayer::ParseCueLine(const char* line, CueRecord& cue) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    while (!IsDigit(*p)) {
        if (*p == '\0' || *p == '/' || *p == '\n') return false;
        ++p;
    }
    std::int64_t time = 0;
    for (; IsDigit(*p); ++p) {
        time = time * 10 + (*p - '0');
        // A time past the int32 range is damage, not a frame number.
        if (time > std::numeric_limits<std::int32_t>::max()) return false;
    }
    while (*p != '\0' && IsWhite(*p)) ++p;
    const unsigned char* name = p;
    while (*p != '\0' && !IsWhite(*p)) ++p;
    cue.time = static_cast<std::int32_t>(time);
    cue.name.assign(reinterpret_cast<const char*>(name), static_cast<std::size_t>(p - name));
    return true;
}

void CVoiceCuePlayer::LoadCueFile(std::string fileName) {
    Clear();
    CFile file;
    if (file.Read(fileName) != 0) return;
    char buffer[kLineBufferSize];
    bool continuation = false;  // the buffer holds the rest of a cut line
    for (;;) {
        const int result = file.ReadLine(buffer, kLineBufferSize);
        if (result != 0 && result != 2) break;
        // A line that did not fit is cut: its first piece is parsed, the rest
        // is dropped instead of being read as cues of their own.
        CueRecord cue;
        if (!continuation && ParseCueLine(buffer, cue)) cues_.push_back(std::move(cue));
        continuation = result == 2;
    }
    std::sort(cues_.begin(), cues_.end(), CompareCueTime);
    nextCue_ = 0;
    tick_ = 0;
}

void CVoiceCuePlayer::Update() {
    if (tick_ < std::numeric_limits<std::int32_t>::max()) ++tick_;
    std::size_t due = nextCue_;
    while (due < cues_.size() && cues_[due].time <= tick_) ++due;
    // Of more due cues than voices may sound, the earlier ones would be
    // stopped again at once by the later ones: they fire without a sound.
    if (due - nextCue_ > kMaxVoices) nextCue_ = due - kMaxVoices;
    for (; nextCue_ < due; ++nextCue_) StartVoice(cues_[nextCue_]);
    voices_.remove_if([](smart_ptr<ISound>& voice) { return !voice || !voice->IsPlay(); });
}

void CVoiceCuePlayer::Clear() {
    for (smart_ptr<ISound>& voice : voices_) {
        if (voice && voice->IsPlay()) voice->Stop();
    }
    voices_.clear();
    cues_.clear();
    nextCue_ = 0;
    tick_ = 0;
}

int CVoiceCuePlayer::GetLastCueTime() const { return cues_.empty() ? 0 : cues_.back().time; }

std::string CVoiceCuePlayer::VoicePath(const std::string& name) {
    if (HasSeparator(name)) return std::string();
    const std::string path = "./snd/manzai/" + name + ".ogg";
    const std::string rest = path.substr(2);
    if (!CFile::IsExist(CFile::GetCurrentDir() + rest)) {
        const smart_ptr<std::vector<std::string>> roots = CGameMain::GetDataRoot();
        if (roots && !roots.get()->empty()) return roots.get()->back() + "\\" + rest;
    }
    return path;
}

void CVoiceCuePlayer::StartVoice(const CueRecord& cue) {
    const std::string path = VoicePath(cue.name);
    if (path.empty()) return;
    if (voices_.size() >= kMaxVoices) {
        smart_ptr<ISound> oldest = voices_.front();
        voices_.pop_front();
        if (oldest && oldest->IsPlay()) oldest->Stop();
    }
    const bool streamMode = factory_->IsStreamMode();
    factory_->SetStreamMode(true);
    smart_ptr<ISound> voice = factory_->Create(path);
    voices_.push_back(voice);
    factory_->SetStreamMode(streamMode);
    if (voice) voice->Play();
}

#include "sound/sound_loader.h"

#include "frame/file.h"
#include "frame/file_name_bounds.h"

void CSoundLoader::OnSetSize(int count) { sounds_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void CSoundLoader::Clear() {
    ReleaseAll();
    sounds_.clear();
}

namespace {

// The name below the game folder: without a leading "./" (or ".\\") and "/".
std::string WithoutLeadingFolder(std::string name) {
    if (name.size() >= 2 && name[0] == '.' && (name[1] == '/' || name[1] == '\\')) name.erase(0, 2);
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    return name;
}

}  // namespace

std::string CSoundLoader::ResolveName(std::string name) {
    name = WithoutLeadingFolder(std::move(name));
    if (!CFile::IsExist(CFile::GetCurrentDir() + name)) {
        const auto roots = CFile::SearchPaths;
        if (roots.get() && !roots.get()->empty()) name = roots.get()->back() + "\\" + name;
    }
    return name;
}

int CSoundLoader::OnLoad(int n) {
    if (n < 0 || n >= GetCount() || static_cast<std::size_t>(n) >= sounds_.size()) return -1;
    if (!factory_) return -2;
    // The name is judged as written before any file is looked at: a name
    // that leads out of the game folder is not even probed for.
    const std::string written = GetName(n);
    const std::string why = WhyNameIsRefused(WithoutLeadingFolder(written));
    const std::string name = why.empty() ? ResolveName(written) : written;
    // The factory's Create would open the sound and drop the result; making
    // it by kind and opening it here reads the file once and keeps the result.
    std::string suffix = CFile::GetSuffix(name);
    CFile::ToLower(suffix);
    smart_ptr<ISound> sound = suffix == "mid" ? factory_->CreateMIDI() : factory_->CreateWave();
    sounds_[n] = sound;
    if (!why.empty()) {
        ReportRefusedRead(written, why);
        return -3;
    }
    return sound ? sound->Open(name) : -2;
}

int CSoundLoader::OnRelease(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= sounds_.size()) return -1;
    sounds_[n] = smart_ptr<ISound>();
    return 0;
}

smart_ptr<ISound> CSoundLoader::Get(int n) {
    Load(n);
    if (n < 0 || static_cast<std::size_t>(n) >= sounds_.size()) return smart_ptr<ISound>();
    return sounds_[n];
}

#include "sound/sound_loader.h"

#include "frame/file.h"

void CSoundLoader::OnSetSize(int count) { sounds_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }

void CSoundLoader::Clear() {
    ReleaseAll();
    sounds_.clear();
}

std::string CSoundLoader::ResolveName(std::string name) {
    if (!name.empty() && name[0] == '.') name.erase(0, std::min<std::size_t>(2, name.size()));
    if (!name.empty() && name[0] == '/') name.erase(0, 1);
    if (!CFile::IsExist(CFile::GetCurrentDir() + name)) {
        const auto roots = CFile::SearchPaths;
        if (roots.get() && !roots.get()->empty()) name = roots.get()->back() + "\\" + name;
    }
    return name;
}

int CSoundLoader::OnLoad(int n) {
    if (n < 0 || n >= GetCount() || static_cast<std::size_t>(n) >= sounds_.size()) return -1;
    if (!factory_) return -2;
    const std::string name = ResolveName(GetName(n));
    // The factory's Create would open the sound and drop the result; making
    // it by kind and opening it here reads the file once and keeps the result.
    std::string suffix = CFile::GetSuffix(name);
    CFile::ToLower(suffix);
    smart_ptr<ISound> sound = suffix == "mid" ? factory_->CreateMIDI() : factory_->CreateWave();
    sounds_[n] = sound;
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

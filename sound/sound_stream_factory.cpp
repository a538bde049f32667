#include "sound/sound_stream_factory.h"

#include "frame/dll_manager.h"
#include "frame/file.h"
#include "platform/file_system.h"
#include "sound/acm_stream.h"
#include "sound/wave_stream.h"

CSoundStreamFactory::CSoundStreamFactory() : extensions_(new CStringTable, true) {}

smart_ptr<ISoundStream> CSoundStreamFactory::CreateStream(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    std::string suffix = CFile::GetSuffix(path);
    CFile::ToLower(suffix);
    if (suffix == "wav") {
        smart_ptr<ISoundStream> wave(new CWaveStream, true);
        if (wave->Load(path) == 0) return wave;
    }
    for (const auto& [key, className] : extensions_->GetMap()) {
        std::string lower = key;
        CFile::ToLower(lower);
        if (lower != suffix) continue;
        smart_ptr<ISoundStream> stream = CreateFromClass(className, path);
        if (stream) return stream;
    }
    smart_ptr<ISoundStream> compressed(new CACMStream, true);
    if (compressed->Load(path) == 0) return compressed;
    return smart_ptr<ISoundStream>(new CNullSoundStream, true);
}

// A plug-in reader opens files by their host path and reads them whole while
// loading. A file packed in an archive reaches it as a temporary copy, which
// goes again once the reader has loaded it.
smart_ptr<ISoundStream> CSoundStreamFactory::CreateFromClass(const std::string& className, const std::string& path) {
    IDllManager* manager = manager_ ? manager_ : GetDllManager();
    auto* stream = static_cast<ISoundStream*>(manager->CreateInstance(className));
    if (!stream) return smart_ptr<ISoundStream>();
    smart_ptr<ISoundStream> handle(stream, true);
    CFile file;
    if (file.Read(path) != 0 || file.CreateTemporary() != 0) return smart_ptr<ISoundStream>();
    if (handle->Load(platform::HostPath(file.GetName())) != 0) return smart_ptr<ISoundStream>();
    return handle;
}

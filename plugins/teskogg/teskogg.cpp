// The plug-in's one export: registers the Ogg Vorbis reader with the
// program's DLL manager.

#include "frame/dll_manager.h"
#include "vorbis_stream.h"

namespace {

class VorbisStreamCreator : public IClassCreator {
public:
    explicit VorbisStreamCreator(IDllManager* manager) : manager_(manager) {}
    // The program casts the object to ISoundStream*. Each reader finds the
    // program's memory files through the manager that made it.
    void* Create() override { return static_cast<ISoundStream*>(new CVorbisStream(manager_)); }

private:
    IDllManager* manager_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void BrauDllInitializer(IDllManager* manager) {
    if (manager) manager->RegisterClass("Tesk.brauKit.Plugin.CVorbisStream", new VorbisStreamCreator(manager));
}

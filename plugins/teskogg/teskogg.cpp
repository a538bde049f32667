// The plug-in's one export: registers the Ogg Vorbis reader with the
// program's DLL manager.

#include "frame/dll_manager.h"
#include "vorbis_stream.h"

namespace {

class VorbisStreamCreator : public IClassCreator {
public:
    // The program casts the object to ISoundStream*.
    void* Create() override { return static_cast<ISoundStream*>(new CVorbisStream); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void BrauDllInitializer(IDllManager* manager) {
    if (manager) manager->RegisterClass("Tesk.brauKit.Plugin.CVorbisStream", new VorbisStreamCreator);
}

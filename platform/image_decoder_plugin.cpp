// Picture plug-ins through the platform's module loader.

#include "platform/image_decoder_plugin.h"

#include <climits>
#include <cstdlib>

#include "platform/module_loader.h"

namespace platform {

// Null is allowed, as std::free ignores it; GetPicture relies on that when only one block came
// back.
void FreePluginBlock(PluginBlock* block) { std::free(block); }

std::unique_ptr<PicturePlugin> PicturePlugin::Open(const std::string& systemPath) {
    std::string error;
    ModuleHandle module = LoadModule(systemPath, error);
    if (module == nullptr) return nullptr;
    std::unique_ptr<PicturePlugin> plugin(new PicturePlugin);
    // Stored before the symbols are looked up, so that the early return below unloads the module
    // through the destructor.
    plugin->module_ = module;
    plugin->isSupported_ = reinterpret_cast<PluginIsSupported>(FindModuleSymbol(module, "IsSupported"));
    plugin->getPictureInfo_ = reinterpret_cast<PluginGetPictureInfo>(FindModuleSymbol(module, "GetPictureInfo"));
    plugin->getPicture_ = reinterpret_cast<PluginGetPicture>(FindModuleSymbol(module, "GetPicture"));
    // All three are required, because the methods call the pointers without testing them.
    if (!plugin->isSupported_ || !plugin->getPictureInfo_ || !plugin->getPicture_) return nullptr;
    return plugin;
}

PicturePlugin::~PicturePlugin() { FreeModule(module_); }

int PicturePlugin::IsSupported(const std::uint8_t* head) const { return isSupported_(nullptr, head); }

int PicturePlugin::GetPictureInfo(const std::uint8_t* data, std::size_t size, PluginPictureInfo* info) const {
    // Where long has 32 bits, a size of 3000000000 would turn negative; such data is refused
    // before the plug-in is called.
    if (size > std::size_t(LONG_MAX)) return 1;
    return getPictureInfo_(reinterpret_cast<const char*>(data), long(size), kPluginFromMemory, info);
}

int PicturePlugin::GetPicture(const std::uint8_t* data, std::size_t size, PluginBlock** info,
                              PluginBlock** bits) const {
    *info = nullptr;
    *bits = nullptr;
    if (size > std::size_t(LONG_MAX)) return 1;
    int result =
        getPicture_(reinterpret_cast<const char*>(data), long(size), kPluginFromMemory, info, bits, nullptr, 0);
    // A plug-in that answers 0 but leaves out a block has failed too: whatever it did allocate is
    // freed, and the 0 becomes 1 so that the caller sees an error.
    if (result != 0 || *info == nullptr || *bits == nullptr) {
        FreePluginBlock(*info);
        FreePluginBlock(*bits);
        *info = nullptr;
        *bits = nullptr;
        return result != 0 ? result : 1;
    }
    return 0;
}

}  // namespace platform

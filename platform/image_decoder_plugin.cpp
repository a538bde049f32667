// Picture plug-ins through the host's module loader.

#include "platform/image_decoder_plugin.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace platform {

void FreePluginBlock(PluginBlock* block) { std::free(block); }

std::unique_ptr<PicturePlugin> PicturePlugin::Open(const std::string& hostPath) {
    void* module = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    std::unique_ptr<PicturePlugin> plugin(new PicturePlugin);
    plugin->module_ = module;
    plugin->isSupported_ = reinterpret_cast<PluginIsSupported>(dlsym(module, "IsSupported"));
    plugin->getPictureInfo_ = reinterpret_cast<PluginGetPictureInfo>(dlsym(module, "GetPictureInfo"));
    plugin->getPicture_ = reinterpret_cast<PluginGetPicture>(dlsym(module, "GetPicture"));
    if (!plugin->isSupported_ || !plugin->getPictureInfo_ || !plugin->getPicture_) return nullptr;
    return plugin;
}

PicturePlugin::~PicturePlugin() {
    if (module_) dlclose(module_);
}

int PicturePlugin::IsSupported(const std::uint8_t* head) const { return isSupported_(nullptr, head); }

int PicturePlugin::GetPictureInfo(const std::uint8_t* data, std::size_t size, PluginPictureInfo* info) const {
    if (size > std::size_t(LONG_MAX)) return 1;
    return getPictureInfo_(reinterpret_cast<const char*>(data), long(size), kPluginFromMemory, info);
}

int PicturePlugin::GetPicture(const std::uint8_t* data, std::size_t size, PluginBlock** info,
                              PluginBlock** bits) const {
    *info = nullptr;
    *bits = nullptr;
    if (size > std::size_t(LONG_MAX)) return 1;
    int result = getPicture_(reinterpret_cast<const char*>(data), long(size), kPluginFromMemory, info, bits,
                             nullptr, 0);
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

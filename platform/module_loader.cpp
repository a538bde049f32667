/*
 * Turns a Windows-style module name into a host file and opens it with the dynamic linker.
 * LoadModule asks FindLibrary for an existing regular file and gives dlopen only what that
 * returns; the handle then serves FindModuleSymbol until FreeModule gives it up.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsFile(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash, so a file name can be appended directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithDll(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".dll";
}

// The host file that a system path names, with the host's extension.
std::string FindLibrary(std::string_view systemPath) {
    std::string host = HostPath(systemPath);
    const std::size_t lastSlash = host.rfind('/');
    // Only a dot after the last slash counts: in "mods.d/teskogg" the folder's dot is no
    // extension, so ".so" is still added.
    const bool hasExtension = host.find('.', lastSlash == std::string::npos ? 0 : lastSlash + 1) != std::string::npos;
    if (EndsWithDll(host))
        host.replace(host.size() - 4, 4, ".so");
    else if (!hasExtension)
        host += ".so";  // as a module name without extension means the module extension
    if (IsFile(host)) return host;
    const std::size_t slash = host.rfind('/');
    // The fallback drops the folder that the name gave, so "sub/teskogg.so" is sought as plain
    // "teskogg.so".
    const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
    const std::string program = ProgramFolder();
    if (!program.empty() && !base.empty()) {
        for (const std::string& folder : {program, program + "plugins/"}) {
            if (IsFile(folder + base)) return folder + base;
        }
    }
    return std::string();
}

}  // namespace

ModuleHandle LoadModule(std::string_view systemPath, std::string& error) {
    error.clear();
    const std::string host = FindLibrary(systemPath);
    if (host.empty()) {
        error = std::string(systemPath) + ": " + Utf8ToSjis("no such plug-in");
        return nullptr;
    }
    ::dlerror();
    // RTLD_NOW makes an unresolved function fail here rather than at its first call, and
    // RTLD_LOCAL keeps the plug-in's symbols from serving libraries loaded later.
    ModuleHandle module = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        error = Utf8ToSjis(why ? why : host.c_str());
    }
    return module;
}

void* FindModuleSymbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return ::dlsym(module, name);
}

bool FreeModule(ModuleHandle module) {
    // Null counts as freed, so the result of a failed load can be passed in.
    if (!module) return true;
    return ::dlclose(module) == 0;
}

}  // namespace platform

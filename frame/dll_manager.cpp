/*
 * Keeps the loaded plug-in modules and the class creators they register, and makes objects from
 * those creators by name. LoadDLL loads a module and runs its initializer, which calls back into
 * RegisterClass; `current` ties each new entry to the plug-in being loaded. ReleaseDLL uses that
 * tie to drop the entries before the module goes. One re-entrant lock guards both lists.
 */
#include "frame/dll_manager.h"

#include <algorithm>
#include <new>

#include "frame/file.h"
#include "frame/memory_file.h"
#include "frame/singleton.h"
#include "platform/diagnostics.h"
#include "platform/module_loader.h"

CDLL::~CDLL() { Free(); }

int CDLL::Load(const std::string& name) {
    fileName = name;
    module = platform::LoadModule(name, error);
    return module ? 0 : 1;
}

// Clearing the handle makes a second call, such as the destructor's after an explicit Free, do
// nothing.
int CDLL::Free() {
    if (!module) return 0;
    const bool freed = platform::FreeModule(module);
    module = nullptr;
    return freed ? 0 : 1;
}

CDllManager::~CDllManager() {
    classes.clear();
    dlls.clear();
}

void* CDllManager::CreateInstance(const std::string& className) {
    CCriticalLock guard(&lock);
    // Create runs under the lock, so ReleaseDLL on another thread cannot unload the module during
    // the call.
    for (smart_ptr<DllClassEntry>& entry : classes)
        if (entry->className == className) return entry->creator->Create();
    return nullptr;
}

int CDllManager::LoadDLL(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    CCriticalLock guard(&lock);
    for (smart_ptr<CDLL>& dll : dlls) {
        if (dll->GetName() == path) {
            // The initializer is not run again, so its classes are not registered twice.
            ++dll->referenceCount;
            return 0;
        }
    }
    auto dll = MakeSmart<CDLL>();
    // Every way out sets this back to null; otherwise classes the program registers later would be
    // removed along with this plug-in.
    current = dll.get();
    if (dll->Load(path) != 0) {
        current = nullptr;
        platform::ReportError("プラグインを読み込めない: " + dll->GetError());
        return 0;
    }
    auto initializer =
        reinterpret_cast<BrauDllInitializerProc>(platform::FindModuleSymbol(dll->GetModule(), kDllInitializerName));
    if (!initializer) {
        current = nullptr;
        platform::ReportError("プラグインに" + std::string(kDllInitializerName) + "が無い: " + path);
        return 0;
    }
    try {
        initializer(this);
    } catch (...) {
        // Nothing of a plug-in that failed half way may outlive its module.
        std::erase_if(classes, [&](smart_ptr<DllClassEntry>& entry) { return entry->owner == dll.get(); });
        current = nullptr;
        throw;
    }
    dlls.push_back(dll);
    current = nullptr;
    return 0;
}

int CDllManager::ReleaseDLL(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    CCriticalLock guard(&lock);
    auto found = std::find_if(dlls.begin(), dlls.end(), [&](smart_ptr<CDLL>& dll) { return dll->GetName() == path; });
    if (found == dlls.end()) return 0;
    // This copy keeps the CDLL alive after its list entry is erased. Declared after the guard, it
    // is destroyed first, so the module unloads under the lock.
    smart_ptr<CDLL> dll = *found;
    if (--dll->referenceCount > 0) return 0;
    // Creators first: their code lives in the module.
    std::erase_if(classes, [&](smart_ptr<DllClassEntry>& entry) { return entry->owner == dll.get(); });
    dlls.erase(found);
    return 0;
}

void CDllManager::RegisterClass(const std::string& className, IClassCreator* creator) {
    if (!creator) return;  // nothing could ever be made by it
    // The lock is re-entrant: an initializer runs under LoadDLL's hold.
    CCriticalLock guard(&lock);
    classes.push_back(MakeSmart<DllClassEntry>(current, className, creator));
}

void* CDllManager::New(std::size_t size) { return ::operator new(size); }

void CDllManager::Delete(void* p) { ::operator delete(p); }

bool CDllManager::FindMemoryFile(const std::string& name, const std::uint8_t*& data, std::uint32_t& size) {
    // The :: reaches the free function that this method's name hides.
    return !name.empty() && name[0] == '!' && ::FindMemoryFile(name, data, size) == MemoryFileLookup::Found;
}

int CDllManager::GetReferenceCount(const std::string& name) {
    const std::string path = CFile::GetFullPath(name);
    CCriticalLock guard(&lock);
    for (smart_ptr<CDLL>& dll : dlls)
        if (dll->GetName() == path) return dll->referenceCount;
    return 0;
}

CDllManager* GetDllManager() { return CLazySingleton<CDllManager>::GetInstance(); }

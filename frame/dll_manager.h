#pragma once
// CDllManager makes objects by class name. Classes live in plug-ins loaded at
// run time, or are registered by the program itself. A plug-in exports one
// function, "BrauDllInitializer", which the manager calls with itself on
// loading; the plug-in then registers each class it offers together with a
// creator. Callers cast what CreateInstance returns to an interface both
// sides know.
//
// The interfaces at the top of this file are all a plug-in needs to include.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/critical_section.h"
#include "frame/smart_ptr.h"

class IClassCreator {
public:
    // A new object of the class, as an untyped pointer.
    virtual void* Create() = 0;
    virtual ~IClassCreator() = default;
};

class IDllManager {
public:
    // The first class registered under exactly this name makes a new object;
    // null when no class has the name.
    virtual void* CreateInstance(const std::string& className) = 0;
    // Loads a plug-in, or counts one more reference to it. Always 0: a
    // plug-in that cannot be loaded registers nothing (and is reported on
    // the standard error).
    virtual int LoadDLL(const std::string& name) = 0;
    // Drops one reference; the last one removes the plug-in's classes and
    // unloads it. Always 0.
    virtual int ReleaseDLL(const std::string& name) = 0;
    // The manager owns the creator from here on.
    virtual void RegisterClass(const std::string& className, IClassCreator* creator) = 0;
    // Memory that crosses the plug-in boundary, on the program's heap.
    virtual void* New(std::size_t size) = 0;
    virtual void Delete(void* p) = 0;
    // The block a memory-file name stands for ("!%x,%x", frame/memory_file.h),
    // while the program has it registered; false for any other name. The
    // program hands a plug-in that reads files by name the bytes it has read
    // (and judged) already, by such a name, so that the plug-in never opens
    // the file again: by then another file may stand under its name.
    virtual bool FindMemoryFile(const std::string& name, const std::uint8_t*& data, std::uint32_t& size) = 0;
    virtual ~IDllManager() = default;
};

// The export every plug-in offers; its result is ignored.
extern "C" {
typedef void (*BrauDllInitializerProc)(IDllManager* manager);
}
inline constexpr const char* kDllInitializerName = "BrauDllInitializer";

// One loaded plug-in module.
class CDLL {
public:
    CDLL() = default;
    CDLL(const CDLL&) = delete;
    CDLL& operator=(const CDLL&) = delete;
    // Frees the module.
    virtual ~CDLL();

    // Stores the name and loads the module: 0 loaded, 1 failed.
    virtual int Load(const std::string& name);
    // Unloads a held module: 0, or 1 when the host refused.
    virtual int Free();
    virtual std::string GetName() { return fileName; }
    virtual void* GetModule() { return module; }

    // Why the last Load failed (Shift-JIS).
    const std::string& GetError() const { return error; }

    int referenceCount = 1;

private:
    void* module = nullptr;
    std::string fileName;  // the full path
    std::string error;
};

struct DllClassEntry {
    DllClassEntry(CDLL* owner, std::string className, IClassCreator* creator)
        : owner(owner), className(std::move(className)), creator(creator) {}
    DllClassEntry(const DllClassEntry&) = delete;
    DllClassEntry& operator=(const DllClassEntry&) = delete;
    ~DllClassEntry() { delete creator; }

    CDLL* owner;  // null for classes the program registered itself
    std::string className;
    IClassCreator* creator;  // owned
};

class CDllManager : public IDllManager {
public:
    CDllManager() = default;
    CDllManager(const CDllManager&) = delete;
    CDllManager& operator=(const CDllManager&) = delete;
    // Deletes every creator while its plug-in is still loaded, then unloads
    // the plug-ins.
    ~CDllManager() override;

    void* CreateInstance(const std::string& className) override;
    int LoadDLL(const std::string& name) override;
    int ReleaseDLL(const std::string& name) override;
    void RegisterClass(const std::string& className, IClassCreator* creator) override;
    void* New(std::size_t size) override;
    void Delete(void* p) override;
    bool FindMemoryFile(const std::string& name, const std::uint8_t*& data, std::uint32_t& size) override;

    // References held on a loaded plug-in (0 when it is not loaded).
    int GetReferenceCount(const std::string& name);

private:
    std::vector<smart_ptr<CDLL>> dlls;
    std::vector<smart_ptr<DllClassEntry>> classes;
    CCriticalSection lock;
    CDLL* current = nullptr;  // the plug-in whose initializer runs
};

// The process's one manager, made on first use and destroyed at exit.
CDllManager* GetDllManager();

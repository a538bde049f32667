#pragma once
// Plug-in modules: our own shared libraries, loaded at run time.
//
// The system names a plug-in as Windows content does ("teskogg.dll", or a
// full system path such as "C:\game\teskogg.dll"). Here the Windows module
// extension ".dll" stands for the host's ".so", and a name without any
// extension gets ".so" as it would get ".dll" there. The library of that base
// name is loaded from the folder the name gives or, when it is not there,
// from the program's own folder and then from its plug-in folder ("plugins"
// beside the program).

#include <string>
#include <string_view>

namespace platform {

using ModuleHandle = void*;

// Null when no library was found or it would not load; error then holds a
// Shift-JIS line that says why.
ModuleHandle LoadModule(std::string_view systemPath, std::string& error);
// The address of an exported function, or null.
void* FindModuleSymbol(ModuleHandle module, const char* name);
// False when the host refused to unload it.
bool FreeModule(ModuleHandle module);

}  // namespace platform

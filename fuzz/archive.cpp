// The pack-archive reader on any file: the directory, every entry's data,
// and the lookup of CFile's read road.
#include <cstdint>
#include <cstdlib>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "fuzz/scratch_folder.h"

namespace {

// The run's folder (fuzz/scratch_folder.h), the base folder, with the
// archive "d.dat" in it.
const fuzz_rig::ScratchFolder& Folder() {
    static const bool made = [] {
        CFile::SetCurrentDir(platform::SystemPathFromHost(fuzz_rig::Scratch().HostFolder()));
        return true;
    }();
    (void)made;
    return fuzz_rig::Scratch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_rig::ScratchFolder& folder = Folder();
    folder.Write("d.dat", data, size);
    PackArchiveReader reader;
    if (reader.Open(folder.System("d.dat"))) {
        PackArchiveEntry entry;
        int entries = 0;
        while (reader.Next(entry) && ++entries < 64) {
            std::uint8_t* block = nullptr;
            if (reader.ReadData(entry, block) == 0) {
                if (block[entry.size] != 0) std::abort();
                delete[] block;
            }
        }
        reader.Close();
    }
    CFile file;
    for (const char* name : {"d\\a", "d\\A.TXT", "d\\img\\a.bmp"})
        if (file.Read(name) == 0 && file.GetMemory()[file.GetSize()] != 0) std::abort();
    return 0;
}

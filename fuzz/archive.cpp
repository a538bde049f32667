// The pack-archive reader on any file: the directory, every entry's data,
// and the lookup of CFile's read road.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "platform/file_system.h"

namespace {

// A folder of our own with the archive "d.dat" in it, the base folder.
const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/morvel-fuzz-XXXXXX";
        const std::string host = ::mkdtemp(pattern);
        CFile::SetCurrentDir(platform::SystemPathFromHost(host));
        return host;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/d.dat";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PackArchiveReader reader;
    if (reader.Open(platform::SystemPathFromHost(path))) {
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

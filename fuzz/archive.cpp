// The pack-archive reader on any file: the directory, every entry's data,
// and the lookup of CFile's read road.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "frame/file.h"
#include "frame/pack_archive.h"
#include "platform/file_system.h"

namespace {

// A new folder in the host's temporary folder ($TMPDIR, else /tmp), with the
// archive "d.dat" in it; the base folder. It goes when the run ends.
std::string& FolderPath() {
    static std::string folder;
    return folder;
}

void RemoveFolder() {
    std::error_code ignored;
    if (!FolderPath().empty()) std::filesystem::remove_all(FolderPath(), ignored);
}

const std::string& Folder() {
    static const bool made = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = "/tmp";
        std::string pattern = (base / "morvel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("fuzz/archive: no temporary folder");
            std::abort();
        }
        FolderPath() = pattern;
        std::atexit(RemoveFolder);
        CFile::SetCurrentDir(platform::SystemPathFromHost(pattern));
        return true;
    }();
    (void)made;
    return FolderPath();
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

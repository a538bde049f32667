#pragma once
// The run's own folder for the files a target has to put on a disk, made
// once per process and removed with everything in it when the process ends.
// It is made in memory (/dev/shm) where the host has such a folder, else in
// the temporary folder ($TMPDIR, else /tmp): a target that writes its input
// as a file for every execution spends milliseconds on each write to a real
// disk, and microseconds on one in memory.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_system.h"

namespace fuzz_rig {

class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
            base = std::filesystem::temp_directory_path(error);
            if (error) base = "/tmp";
        }
        std::string pattern = (base / "morvel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("fuzz: no scratch folder");
            std::abort();
        }
        host_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(host_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& HostFolder() const { return host_; }
    std::string Host(const std::string& name) const { return host_ + "/" + name; }
    // The system's spelling of a file in the folder, for CFile and the loaders.
    std::string System(const std::string& name) const { return platform::SystemPathFromHost(Host(name)); }
    std::string SystemFolder() const { return platform::SystemPathFromHost(host_) + "\\"; }

    void MakeFolder(const std::string& name) const { ::mkdir(Host(name).c_str(), 0755); }
    void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        std::FILE* f = std::fopen(Host(name).c_str(), "wb");
        if (!f) return;
        if (size != 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    template <class Bytes>
    void Write(const std::string& name, const Bytes& bytes) const {
        Write(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

private:
    std::string host_;
};

// The process's scratch folder.
inline const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

}  // namespace fuzz_rig

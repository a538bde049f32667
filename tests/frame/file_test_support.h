#pragma once
// A scratch folder on the host for file tests, made the base folder while
// the test runs, and small helpers to put bytes there and read them back.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/file.h"
#include "platform/file_system.h"

class ScratchFolder {
public:
    ScratchFolder() {
        // TMPDIR may end in a slash; the game names the folder without the
        // doubled one, and tests look for the name it says.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = tmp && *tmp ? tmp : "/tmp";
        while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
        pattern += "/morvel-test-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        host_ = ::mkdtemp(buffer.data());
        savedBase_ = CFile::GetCurrentDir();
        CFile::SetCurrentDir(platform::SystemPathFromHost(host_));
    }
    ~ScratchFolder() {
        CFile::SetCurrentDir(savedBase_);
        RemoveTree(host_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& host() const { return host_; }
    // The folder in the system's spelling, ending in "\".
    std::string system() const { return platform::SystemPathFromHost(host_) + "\\"; }

    // Writes a file at a host path relative to the folder, making its folders.
    void Put(const std::string& relative, const std::string& bytes) const {
        std::string path = host_;
        std::size_t at = 0;
        for (std::size_t slash; (slash = relative.find('/', at)) != std::string::npos; at = slash + 1) {
            path += "/" + relative.substr(at, slash - at);
            ::mkdir(path.c_str(), 0755);
        }
        path += "/" + relative.substr(at);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        (void)n;
        ::close(fd);
    }

    // The bytes of a host file relative to the folder; "<missing>" when absent.
    std::string Get(const std::string& relative) const { return Slurp(host_ + "/" + relative); }

    static std::string Slurp(const std::string& hostPath) {
        const int fd = ::open(hostPath.c_str(), O_RDONLY);
        if (fd < 0) return "<missing>";
        std::string out;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return out;
    }

    // The names in a host folder relative to the scratch folder, sorted.
    std::vector<std::string> List(const std::string& relative = "") const {
        std::vector<std::string> names;
        DIR* dir = ::opendir((host_ + "/" + relative).c_str());
        if (!dir) return names;
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static void RemoveTree(const std::string& path) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode)) {
            ::chmod(path.c_str(), 0755);
            if (DIR* dir = ::opendir(path.c_str())) {
                std::vector<std::string> names;
                while (const dirent* e = ::readdir(dir))
                    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
                ::closedir(dir);
                for (const auto& n : names) RemoveTree(path + "/" + n);
            }
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

    std::string host_;
    std::string savedBase_;
};

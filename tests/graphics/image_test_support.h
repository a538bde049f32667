#pragma once
// Helpers of the picture tests: a temporary folder on disk with files in it,
// little-endian byte builders, and a screen to bind DIB surfaces to.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/dib_surface.h"
#include "platform/file_system.h"

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v), b[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A folder under the host's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/morvel-images-XXXXXX";
        host_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() { Remove(host_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Host(const std::string& name) const { return host_ + "/" + name; }
    // The system's spelling of a file in the folder, for CFile and the loaders.
    std::string System(const std::string& name) const { return platform::SystemPathFromHost(Host(name)); }
    std::string SystemFolder() const { return platform::SystemPathFromHost(host_) + "\\"; }

    void MakeFolder(const std::string& name) const { mkdir(Host(name).c_str(), 0755); }
    void Write(const std::string& name, const Bytes& bytes) const {
        std::FILE* f = std::fopen(Host(name).c_str(), "wb");
        if (!f) return;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Bytes Read(const std::string& name) const {
        Bytes bytes;
        std::FILE* f = std::fopen(Host(name).c_str(), "rb");
        if (!f) return bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(std::uint8_t(c));
        std::fclose(f);
        return bytes;
    }
    bool Exists(const std::string& name) const { return access(Host(name).c_str(), F_OK) == 0; }

private:
    static void Remove(const std::string& path) {
        if (path.empty()) return;
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* e = readdir(dir)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") Remove(path + "/" + n);
            }
            closedir(dir);
            rmdir(path.c_str());
        } else {
            unlink(path.c_str());
        }
    }

    std::string host_;
};

// The folder of the test executable, where the sample plug-in is built.
inline std::string TestProgramFolder() {
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? std::size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1);
}

// A 24-bit bottom-up BMP from top-down 0xRRGGBB pixels, or an 8-bit one
// through a colour table when `palette` is given (pixels are then indices).
inline Bytes MakeBmp(int width, int height, const std::vector<std::uint32_t>& pixels,
                     const std::vector<std::uint32_t>& palette = {}) {
    const int bits = palette.empty() ? 24 : 8;
    const std::size_t stride = (std::size_t(width) * bits / 8 + 3) & ~std::size_t(3);
    const std::size_t offBits = 54 + palette.size() * 4;
    Bytes b(offBits + stride * std::size_t(height), 0);
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, std::uint32_t(offBits));
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(height));
    Put16(b, 26, 1);
    Put16(b, 28, std::uint32_t(bits));
    for (std::size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + i * 4, palette[i]);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &b[offBits + stride * std::size_t(height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[std::size_t(y * width + x)];
            if (bits == 8) {
                row[x] = std::uint8_t(p);
            } else {
                row[x * 3] = std::uint8_t(p), row[x * 3 + 1] = std::uint8_t(p >> 8),
                        row[x * 3 + 2] = std::uint8_t(p >> 16);
            }
        }
    }
    return b;
}

// A screen to bind DIB surfaces to: a primary surface of a chosen type and
// size, and the list of bound surfaces.
class FakeScreen : public CScreenBinding {
public:
    FakeScreen(SurfaceType type, int width = 640, int height = 480)
        : type_(type), width_(width), height_(height), primary_(this) {
        primary_.CreatePrimary(0, 0);
    }

    // Changes the pixel type the way a display change does: the primary is
    // re-made and every listed surface follows; their results are kept.
    void Switch(SurfaceType type) {
        type_ = type;
        primary_.CreatePrimary(0, 0);
        const std::vector<CDIBSurface*> listed = surfaces;
        for (CDIBSurface* s : listed) results.push_back(s->OnDisplayChange());
    }

    CDIBSurface* GetPrimarySurface() override { return &primary_; }
    int GetDisplayFormat(int* width, int* height, SurfaceType* type) override {
        *width = width_, *height = height_, *type = type_;
        return 0;
    }
    void AddSurface(CDIBSurface* s) override { surfaces.push_back(s); }
    void RemoveSurface(CDIBSurface* s) override {
        surfaces.erase(std::remove(surfaces.begin(), surfaces.end(), s), surfaces.end());
    }

    std::vector<CDIBSurface*> surfaces;
    std::vector<int> results;

private:
    SurfaceType type_;
    int width_, height_;
    CDIBSurface primary_;
};

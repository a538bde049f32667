// morvel-image: pictures through the game's own loader and savers.
//
//   morvel-image info FILE               size, format and the decoder that took it
//   morvel-image convert IN OUT [--raw]  OUT ending in .bmp (24-bit) or .voz
//                                        (LZSS-packed unless --raw)
//
// Errors go to stderr with exit status 1; wrong usage exits with 2.

#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/file.h"
#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "platform/file_system.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: morvel-image info FILE\n"
                 "       morvel-image convert IN OUT.bmp|OUT.voz [--raw]\n");
    return 2;
}

std::string Lower(std::string text) {
    CFile::ToLower(text);
    return text;
}

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Which road the picture takes into a surface.
std::string Decoder(const std::string& format, CFile& file) {
    const std::uint8_t* data = file.GetMemory();
    if (format == "BMP") {
        const std::uint32_t header = U32(data + 14);
        const int bits = data[28] | data[29] << 8;
        const bool direct = header >= 40 && U32(data + 30) == 0 && (bits == 16 || bits == 24);
        return std::to_string(bits) + "-bit, " + (direct ? "decoded directly" : "painted by the BMP decoder");
    }
    if (format == "VOZ") return U32(data + 12) != 0 ? "LZSS-packed, VOZ reader" : "raw, VOZ reader";
    if (format == "JPEG") return "libjpeg-turbo";
    if (format == "GIF") return "giflib, first frame";
    return "plug-in SPI/if" + file.GetSuffix() + ".so";
}

int Info(const std::string& path) {
    CFile file;
    if (file.Read(platform::SystemPathFromHost(path)) != 0) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    CGraphicLoader loader;
    int width = 0, height = 0;
    if (loader.Load(&file) != 0 || loader.GetSize(&width, &height) != 0) {
        const std::string why = loader.LastError().empty() ? "not a picture" : loader.LastError();
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    const std::string format = loader.DecoderName();
    std::printf("%s: %d x %d, %s (%s)\n", path.c_str(), width, height, format.c_str(), Decoder(format, file).c_str());
    return 0;
}

const char* LoadError(int code) {
    switch (code) {
        case -1: return "cannot be read";
        case -2: return "not a picture, or a damaged one";
        case -3: return "no surface of that size";
        case -4: return "no memory for decoding";
        case -5: return "the picture could not be decoded";
        default: return "the picture could not be converted";
    }
}

int Convert(const std::string& in, const std::string& out, bool raw) {
    const std::string suffix = Lower(CFile::GetSuffix(out));
    if (suffix != "bmp" && suffix != "voz") return Usage();
    CDIBSurface surface(nullptr);
    // B, G, R, A keeps whatever the picture has, alpha included.
    if (int code = surface.LoadFromFile(platform::SystemPathFromHost(in), Argb8888); code != 0) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), LoadError(code));
        return 1;
    }
    const std::string target = platform::SystemPathFromHost(out);
    const int written = suffix == "bmp" ? surface.SaveBitmap(target, nullptr) : surface.SaveVOZ(target, nullptr, !raw);
    if (written != 0) {
        std::fprintf(stderr, "%s: cannot be written (%d)\n", out.c_str(), written);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "info" && argc == 3) return Info(argv[2]);
    if (command == "convert" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "--raw")))
        return Convert(argv[2], argv[3], argc == 5);
    return Usage();
}

// morvel-image: pictures through the game's own loader and savers; see Help()
// for the commands. Errors go to stderr with exit status 1; wrong usage exits
// with 2.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/file.h"
#include "graphics/dib_surface.h"
#include "graphics/graphic_loader.h"
#include "platform/file_system.h"
#include "platform/png_reader.h"

namespace {

// Printed to stdout with status 0 when help is asked for; a wrong command line gets only the short
// form from Usage, on stderr.
const char kHelp[] =
    "morvel-image: shows what a picture is to the game, and converts pictures\n"
    "into the forms the game reads.\n"
    "\n"
    "usage: morvel-image info FILE\n"
    "       morvel-image convert IN OUT [--raw] [--opaque]\n"
    "       morvel-image --help\n"
    "\n"
    "commands:\n"
    "  info FILE      the picture's size, its format and the decoder that takes it\n"
    "                 in the game (BMP decoded directly or painted, VOZ packed or\n"
    "                 raw, JPEG, GIF, or a picture plug-in SPI/if<extension>.so).\n"
    "  convert IN OUT reads IN (anything the game reads: BMP, VOZ, JPEG, GIF; and\n"
    "                 PNG) and writes OUT, whose extension chooses the form:\n"
    "                   .bmp  24-bit BMP, without alpha (an alpha channel of IN\n"
    "                         is dropped, with a note on stderr)\n"
    "                   .voz  VOZ, the game's picture with alpha: B, G, R, A per\n"
    "                         pixel, LZSS-packed where that is smaller\n"
    "\n"
    "options of convert:\n"
    "  --raw          VOZ: store the pixels unpacked\n"
    "  --opaque       VOZ: without alpha, every pixel fully opaque (alpha 255)\n"
    "                 whatever IN holds; without it the alpha of IN is kept\n"
    "                 (a picture without alpha is opaque)\n"
    "\n"
    "Paths are host paths. The game reads a VOZ only under a .voz name.\n";

// Returns 2, so callers can hand its result straight on as the exit status.
int Usage() {
    std::fprintf(stderr,
                 "usage: morvel-image info FILE\n"
                 "       morvel-image convert IN OUT.bmp|OUT.voz [--raw] [--opaque]\n"
                 "       morvel-image --help\n");
    return 2;
}

// The text comes by value because ToLower changes it in place; the caller's string stays as it
// was.
std::string Lower(std::string text) {
    CFile::ToLower(text);
    return text;
}

// Joins four bytes, lowest first, so neither alignment nor the host's byte order matters: 36 00 00
// 00 in hex gives 54. The caller must have four readable bytes at `p`.
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Which road the picture takes into a surface.
std::string Decoder(const std::string& format, CFile& file) {
    // Info calls this after Load and GetSize have succeeded; the fixed offsets below count on the
    // header of an accepted picture.
    const std::uint8_t* data = file.GetMemory();
    if (format == "BMP") {
        // The info header follows BMP's 14-byte file header and starts with its own size.
        const std::uint32_t header = U32(data + 14);
        // The bit count is two bytes, low one first: 18 00 in hex gives 24.
        const int bits = data[28] | data[29] << 8;
        // The compression field at 30 exists only in headers of 40 bytes or more, so the size is
        // tested first; 0 there means uncompressed. A 24-bit picture with a 40-byte header is
        // direct, an 8-bit one is painted.
        const bool direct = header >= 40 && U32(data + 30) == 0 && (bits == 16 || bits == 24);
        return std::to_string(bits) + "-bit, " + (direct ? "decoded directly" : "painted by the BMP decoder");
    }
    if (format == "VOZ") return U32(data + 12) != 0 ? "LZSS-packed, VOZ reader" : "raw, VOZ reader";
    if (format == "JPEG") return "libjpeg-turbo";
    if (format == "GIF") return "giflib, first frame";
    return "plug-in SPI/if" + file.GetSuffix() + ".so";
}

// Returns the exit status: 0 with one line on stdout, or 1 with the reason on stderr.
int Info(const std::string& path) {
    CFile file;
    if (file.Read(platform::SystemPathFromHost(path)) != 0) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    CGraphicLoader loader;
    int width = 0, height = 0;
    // GetSize is asked only once Load has returned 0.
    if (loader.Load(&file) != 0 || loader.GetSize(&width, &height) != 0) {
        std::string why = loader.LastError().empty() ? "not a picture the game reads" : loader.LastError();
        // Tested only after the loader has refused the file, and it replaces the loader's own
        // reason, since the advice to convert helps more.
        if (platform::LooksLikePng(file.GetMemory(), file.GetSize()))
            why = "a PNG picture, which the game does not read: convert it to .bmp or .voz";
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    const std::string format = loader.DecoderName();
    std::printf("%s: %d x %d, %s (%s)\n", path.c_str(), width, height, format.c_str(), Decoder(format, file).c_str());
    return 0;
}

// Words for the codes Convert gets from LoadFromFile; a code not listed falls to the last text.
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

// A PNG into a surface of B, G, R, A pixels. 0, or 1 with the reason shown.
int LoadPng(const std::string& in, const std::vector<std::uint8_t>& bytes, CDIBSurface& surface, bool& hasAlpha) {
    platform::PngPicture picture;
    std::string error;
    if (!platform::DecodePng(bytes.data(), bytes.size(), picture, error)) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    // Four bytes per pixel in the order the decoded PNG already has, so whole rows can be copied
    // without touching single pixels.
    if (surface.CreateSurface(picture.width, picture.height, Argb8888) != 0) {
        std::fprintf(stderr, "%s: no surface of that size\n", in.c_str());
        return 1;
    }
    CSurfaceInfo* info = surface.GetSurfaceInfo();
    const int locked = info->Lock();
    // The decoded rows lie end to end: a width of 3 makes 12 bytes. The surface's rows start
    // `pitch` bytes apart, which may differ, hence the copy row by row.
    const std::size_t rowBytes = std::size_t(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(info->bits + std::ptrdiff_t(y) * info->pitch, picture.pixels.data() + std::size_t(y) * rowBytes,
                    rowBytes);
    // Unlock answers only a Lock that returned 0.
    if (locked == 0) info->Unlock();
    hasAlpha = picture.hasAlpha;
    return 0;
}

// Whether any pixel of a B, G, R, A surface is less than opaque; with
// `makeOpaque` every pixel becomes opaque instead.
bool Translucent(CDIBSurface& surface, bool makeOpaque) {
    CSurfaceInfo* info = surface.GetSurfaceInfo();
    bool found = false;
    const int locked = info->Lock();
    for (int y = 0; y < info->height; ++y) {
        std::uint8_t* row = info->bits + std::ptrdiff_t(y) * info->pitch;
        for (int x = 0; x < info->width; ++x) {
            // The test comes before the overwrite, so the result tells of the alpha as it was:
            // 0x80 sets `found` and then becomes 0xFF.
            if (row[x * 4 + 3] != 0xFF) found = true;
            if (makeOpaque) row[x * 4 + 3] = 0xFF;
        }
    }
    if (locked == 0) info->Unlock();
    return found;
}

int Convert(const std::string& in, const std::string& out, bool raw, bool opaque) {
    // Lowered, so OUT.BMP is taken like out.bmp. The form is settled before the input is read, so
    // a wrong name ends with status 2 and nothing written.
    const std::string suffix = Lower(CFile::GetSuffix(out));
    if (suffix != "bmp" && suffix != "voz") {
        std::fprintf(stderr, "%s: the output must end in .bmp or .voz\n", out.c_str());
        return Usage();
    }
    CDIBSurface surface(nullptr);
    CFile file;
    const std::string source = platform::SystemPathFromHost(in);
    if (file.Read(source) != 0) {
        std::fprintf(stderr, "%s: cannot be read\n", in.c_str());
        return 1;
    }
    // PNG is told by its content, not its name, and takes its own road because the game's loader
    // does not read it. Other pictures are loaded again from `source`; `file` then served only for
    // this test.
    if (platform::LooksLikePng(file.GetMemory(), file.GetSize())) {
        bool hasAlpha = false;
        const std::vector<std::uint8_t> bytes(file.GetMemory(), file.GetMemory() + file.GetSize());
        if (LoadPng(in, bytes, surface, hasAlpha) != 0) return 1;
    } else if (int code = surface.LoadFromFile(source, Argb8888); code != 0) {
        // B, G, R, A keeps whatever the picture has, alpha included.
        std::fprintf(stderr, "%s: %s\n", in.c_str(), LoadError(code));
        return 1;
    }
    // Run for both forms, but pixels change only for VOZ with --opaque. For a BMP the result
    // merely decides on the note below, which therefore appears with --opaque too.
    const bool translucent = Translucent(surface, opaque && suffix == "voz");
    if (suffix == "bmp" && translucent)
        std::fprintf(stderr, "%s: note: BMP keeps no alpha; the picture's alpha is dropped (write .voz to keep it)\n",
                     out.c_str());
    const std::string target = platform::SystemPathFromHost(out);
    // SaveVOZ's last argument asks for packing, so --raw turns it off. --raw has no effect on a
    // BMP.
    const int written = suffix == "bmp" ? surface.SaveBitmap(target, nullptr) : surface.SaveVOZ(target, nullptr, !raw);
    if (written != 0) {
        std::fprintf(stderr, "%s: cannot be written (%d)\n", out.c_str(), written);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help counts only as the sole argument; "--help info" falls through to Usage.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    if (args.size() >= 3 && args[0] == "convert") {
        bool raw = false, opaque = false;
        // Options are read from the fourth argument on, after IN and OUT. "convert a.png b.voz
        // --raw" works; "convert --raw a.png b.voz" takes "--raw" as IN and "a.png" as OUT, then
        // stops at "b.voz" with Usage.
        for (std::size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--raw")
                raw = true;
            else if (args[i] == "--opaque")
                opaque = true;
            else
                return Usage();
        }
        return Convert(args[1], args[2], raw, opaque);
    }
    return Usage();
}

// morvel-demo: writes the demo content the game runs on when no other
// content is at hand. Everything is made here from nothing: pictures are
// drawn, tones are synthesised, texts are Shift-JIS with CR LF lines. Each
// area of the game has its own file content_<area>.cpp (demo_content.h).
//
//   morvel-demo LOOSE_DIR PACK_SOURCE_DIR      (morvel-demo --help)
//
// LOOSE_DIR receives the files the game reads loose (configuration and list
// files, sounds). PACK_SOURCE_DIR receives folders meant to be packed into
// archives beside them by morvel-pack ("interface" -> interface.dat, "bg" ->
// bg.dat), so the game reads its data through both roads.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "demo_content.h"

namespace {

namespace fs = std::filesystem;

bool WriteFile(const fs::path& path, const demo::Bytes& data) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

constexpr const char* kUsage = "usage: morvel-demo LOOSE_DIR PACK_SOURCE_DIR\n       morvel-demo --help\n";

constexpr const char* kHelp =
    "morvel-demo: writes the demo game's content, made from nothing: pictures,\n"
    "tones, voices, the layout configuration, the lists and the scenarios.\n"
    "\n"
    "LOOSE_DIR        receives the game folder's loose files: cfg/ (the layout\n"
    "                 configuration and the lists), scenario/, snd/, chara/,\n"
    "                 res/, data/ and the opening's slides in interface/\n"
    "                 (folders made when missing)\n"
    "PACK_SOURCE_DIR  receives the folders meant to be packed: interface/ and\n"
    "                 bg/; the game reads them packed beside the loose files,\n"
    "                 as LOOSE_DIR/interface.dat and LOOSE_DIR/bg.dat\n"
    "\n"
    "The build runs it and packs the two folders into build/demo/, a complete\n"
    "game folder:\n"
    "\n"
    "  morvel-demo build/demo build/demo-pack-src\n"
    "  morvel-pack create --layout 2 build/demo/interface.dat build/demo-pack-src/interface\n"
    "  morvel-pack create --layout 3 build/demo/bg.dat build/demo-pack-src/bg\n"
    "\n"
    "Pack an archive of one's own with layout 3, as docs/content.md says: it\n"
    "packs and takes long names. The demo packs interface/ with layout 2 only\n"
    "so that the game's runs read both packed layouts.\n"
    "\n"
    "To start a game of one's own, copy build/demo/ (or write a fresh one with\n"
    "these three commands) and replace its story (docs/content.md).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::fputs(kHelp, stdout);
        std::fputs("\n", stdout);
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        std::fputs("morvel-demo --help says what each folder receives\n", stderr);
        return 2;
    }
    const fs::path loose = argv[1];
    const fs::path packed = argv[2];

    demo::DemoContent content;
    for (const auto& [area, function] : demo::RegisteredAreas()) {
        content.SetArea(area.c_str());
        function(content);
    }
    std::vector<std::string> errors;
    const std::vector<demo::DemoContent::File> files = content.Files(errors);
    for (const std::string& error : errors) std::fprintf(stderr, "morvel-demo: %s\n", error.c_str());
    if (!errors.empty()) return 1;

    for (const demo::DemoContent::File& file : files) {
        const fs::path path = (file.road == demo::Road::Packed ? packed : loose) / file.path;
        if (!WriteFile(path, file.data)) {
            std::fprintf(stderr, "morvel-demo: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// morvel-demo: writes the demo content the game runs on when no other
// content is at hand. Everything is made here from nothing: pictures are
// drawn, tones are synthesised, texts are Shift-JIS with CR LF lines. Each
// area of the game has its own file content_<area>.cpp (demo_content.h).
//
//   morvel-demo LOOSE_DIR PACK_SOURCE_DIR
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: morvel-demo LOOSE_DIR PACK_SOURCE_DIR\n", stderr);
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

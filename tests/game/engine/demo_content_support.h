#pragma once
// The demo content morvel-demo writes, in a scratch folder that is the base
// folder while the test runs. The build has already written it once (its
// loose files into build/demo, the sources of its archives into
// build/demo-pack-src); a test copies that instead of running the tool
// again, which under the sanitizers cost most of the test's time.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "tests/frame/file_test_support.h"

// The build's copy of what morvel-demo wrote, beside the test's bin folder.
inline std::filesystem::path BuiltDemoFolder(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

// Whether the build wrote the demo content.
inline bool DemoContentBuilt() {
    return std::filesystem::exists(BuiltDemoFolder("demo") / "cfg" / "layout_define.txt") &&
           std::filesystem::is_directory(BuiltDemoFolder("demo-pack-src"));
}

// Puts the demo content into host folders as `morvel-demo LOOSE PACK` writes
// it: the loose files into `loose`, the archives' sources into `pack` (the
// same folder puts both side by side). Leaves out what the build or a game
// run adds to build/demo: the archives the build packs, and the saves.
// False, with *why, when the build holds no demo content or a copy fails.
inline bool CopyDemoContent(const std::string& loose, const std::string& pack, std::string* why) {
    namespace fs = std::filesystem;
    const fs::path demo = BuiltDemoFolder("demo"), sources = BuiltDemoFolder("demo-pack-src");
    if (!DemoContentBuilt()) {
        *why = "the demo content is not built (" + demo.string() + ")";
        return false;
    }
    // Files already there are overwritten, as the tool does.
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    std::error_code error;
    fs::create_directories(loose, error);
    for (const auto& entry : fs::directory_iterator(demo)) {
        const fs::path name = entry.path().filename();
        if (name == "save" || name == "interface.dat" || name == "bg.dat") continue;
        fs::copy(entry.path(), fs::path(loose) / name, options, error);
        if (error) break;
    }
    if (!error) {
        fs::create_directories(pack, error);
        if (!error) fs::copy(sources, pack, options, error);
    }
    if (error) {
        *why = "the demo content could not be copied: " + error.message();
        return false;
    }
    return true;
}

// The folder with the demo content, or null when the build has none or it
// could not be copied (*why says so). The archives' sources go into pack/,
// where the game does not look, unless the pictures are wanted: then they
// stand beside the loose files, where the game finds them.
inline std::unique_ptr<ScratchFolder> WriteDemoContent(std::string* why, bool withPictures = false) {
    auto folder = std::make_unique<ScratchFolder>();
    if (!CopyDemoContent(folder->host(), folder->host() + (withPictures ? "" : "/pack"), why)) return nullptr;
    return folder;
}

#pragma once
// The demo content written by morvel-demo (built beside the test) into a
// scratch folder that is the base folder while the test runs.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/frame/file_test_support.h"

inline std::string DemoToolBesideTest() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/')) + "/morvel-demo";
}

// The folder with the demo content, or null when morvel-demo is not built
// (*why says so) or failed.
inline std::unique_ptr<ScratchFolder> WriteDemoContent(std::string* why) {
    const std::string tool = DemoToolBesideTest();
    if (::access(tool.c_str(), X_OK) != 0) {
        *why = "morvel-demo is not built";
        return nullptr;
    }
    auto folder = std::make_unique<ScratchFolder>();
    const std::string command =
        "'" + tool + "' '" + folder->host() + "' '" + folder->host() + "/pack' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "morvel-demo failed";
        return nullptr;
    }
    return folder;
}

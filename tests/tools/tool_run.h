#pragma once
// One of the build's tools run as an author runs it from a shell: what it
// wrote and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../graphics/image_test_support.h"

struct ToolRun {
    int status = -1;
    std::string out;
};

// `tool` from the build's program folder with `args`; `streams` redirects
// as a shell does ("2>&1" to read the errors too, "2>/dev/null" to leave
// them out).
inline ToolRun RunTool(const std::string& tool, const std::string& args, const std::string& streams) {
    ToolRun r;
    const std::string command = TestProgramFolder() + tool + " " + args + " " + streams;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The start-up trace: one line per phase, the first mark of each only, with
// clocks that do not run backwards.
#include "platform/startup_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(StartupTrace, FirstMarkOfEachPhaseInOrder) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string file =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/startup-trace-" + std::to_string(::getpid()) + ".txt";
    std::remove(file.c_str());
    // Read once, at the first mark of the process.
    ASSERT_EQ(::setenv("MORVEL_STARTUP_TRACE", file.c_str(), 1), 0);
    platform::MarkStartupPhase("main");
    platform::MarkStartupPhase("x_connected");
    platform::MarkStartupPhase("main");
    platform::MarkStartupPhase("first_present");

    struct Line {
        std::string phase;
        double wall, cpu;
    };
    std::vector<Line> lines;
    std::ifstream in(file);
    for (Line l; in >> l.phase >> l.wall >> l.cpu;) lines.push_back(l);
    std::remove(file.c_str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].phase, "main");
    EXPECT_EQ(lines[1].phase, "x_connected");
    EXPECT_EQ(lines[2].phase, "first_present");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i].wall, lines[i - 1].wall);
        EXPECT_GE(lines[i].cpu, lines[i - 1].cpu);
    }
    EXPECT_GT(lines[0].wall, 0);
}

}  // namespace

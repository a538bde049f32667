// morvel-demo, run as a game author runs it to start a game of their own:
// its help says what it takes and what each folder receives; a wrong call
// says how to call it.

#include <gtest/gtest.h>

#include <string>

#include "tool_run.h"

namespace {

// The output of both streams when `streams` is "2>&1", else of stdout alone.
ToolRun Demo(const std::string& args, const std::string& streams) { return RunTool("morvel-demo", args, streams); }

TEST(DemoTool, HelpSaysWhatEachFolderReceives) {
    const ToolRun help = Demo("--help", "2>/dev/null");
    EXPECT_EQ(help.status, 0);
    for (const char* words : {"LOOSE_DIR", "PACK_SOURCE_DIR", "cfg/", "scenario/", "interface/", "bg/", "interface.dat",
                              "bg.dat", "morvel-pack create", "docs/content.md", "with layout 3"})
        EXPECT_NE(help.out.find(words), std::string::npos) << words;
}

TEST(DemoTool, AWrongCallSaysHowToCallIt) {
    for (const char* args : {"", "one", "a b c"}) {
        SCOPED_TRACE(args);
        const ToolRun run = Demo(args, "2>&1 >/dev/null");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("usage: morvel-demo LOOSE_DIR PACK_SOURCE_DIR"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("--help"), std::string::npos) << run.out;
    }
}

}  // namespace

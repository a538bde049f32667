// morvel-demo, run as a game author runs it to start a game of their own:
// its help says what it takes and what each folder receives; a wrong call
// says how to call it.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/scenes/memory_scene.h"
#include "game/shell/playback_names.h"
#include "tests/frame/file_test_support.h"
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

// The memory scene reads a heroine's memories one after another: each tells
// its own day, so no line of words shows in two of them.
TEST(DemoTool, NoTwoMemoriesOfAHeroineShareALine) {
    ScratchFolder dir;
    ASSERT_EQ(Demo(dir.host() + "/game " + dir.host() + "/packed", "2>/dev/null").status, 0);
    for (int h = 0; h < CMemoryScene::kHeroines; ++h) {
        std::set<std::string> seen;
        for (int j = 0; j < CMemoryScene::MemoryCount(h); ++j) {
            const std::string name = AlbumScenarioName(10 * h + j);
            const std::string text = dir.Get("game/scenario/" + name + ".html");
            ASSERT_NE(text, "<missing>") << name;
            // Each message's words, its tags left out.
            std::string words;
            for (std::size_t at = 0; at < text.size(); ++at) {
                if (text.compare(at, 4, "<HR>") == 0) {
                    EXPECT_TRUE(seen.insert(words).second) << name << " repeats a line of an earlier memory";
                    words.clear();
                    at += 3;
                } else if (text[at] == '<') {
                    at = text.find('>', at);
                    if (at == std::string::npos) break;
                } else if (text[at] != '\r' && text[at] != '\n') {
                    words += text[at];
                }
            }
        }
    }
}

}  // namespace

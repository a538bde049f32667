// morvel-image, run as a game author runs it: info on a picture, and convert
// to VOZ and back to BMP with the pixels kept.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../graphics/image_test_support.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun Tool(const std::string& args) {
    ToolRun r;
    const std::string command = TestProgramFolder() + "morvel-image " + args + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ImageTool, InfoAndConvertThroughTheGameLoader) {
    TempFolder folder;
    folder.Write("p.bmp", MakeBmp(3, 2, {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x000000}));
    ToolRun info = Tool("info " + folder.Host("p.bmp"));
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("3 x 2, BMP (24-bit, decoded directly)"), std::string::npos) << info.out;

    ASSERT_EQ(Tool("convert " + folder.Host("p.bmp") + " " + folder.Host("p.voz")).status, 0);
    info = Tool("info " + folder.Host("p.voz"));
    EXPECT_NE(info.out.find("3 x 2, VOZ"), std::string::npos) << info.out;
    ASSERT_EQ(Tool("convert " + folder.Host("p.voz") + " " + folder.Host("q.bmp")).status, 0);
    const Bytes original = folder.Read("p.bmp"), back = folder.Read("q.bmp");
    ASSERT_EQ(back.size(), original.size());
    EXPECT_TRUE(std::equal(back.begin() + 54, back.end(), original.begin() + 54));  // the same pixels

    ASSERT_EQ(Tool("convert " + folder.Host("p.bmp") + " " + folder.Host("r.voz") + " --raw").status, 0);
    EXPECT_EQ(folder.Read("r.voz").size(), 24u + 3u * 2u * 4u);
}

TEST(ImageTool, ErrorsAndUsage) {
    TempFolder folder;
    folder.Write("t.txt", Bytes(64, 'x'));
    ToolRun bad = Tool("info " + folder.Host("t.txt"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_FALSE(bad.out.empty());
    EXPECT_EQ(Tool("convert " + folder.Host("t.txt") + " " + folder.Host("o.bmp")).status, 1);
    EXPECT_FALSE(folder.Exists("o.bmp"));
    EXPECT_EQ(Tool("convert " + folder.Host("t.txt") + " " + folder.Host("o.png")).status, 2);
    EXPECT_EQ(Tool("").status, 2);
}

}  // namespace

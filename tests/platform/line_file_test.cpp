// A file written a line at a time: each line is in the file as soon as it is
// written, opening empties the file, and a file that cannot be made says why.
#include "platform/line_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Scratch(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the fallback.
    const char* dir = std::getenv("TEST_TMPDIR");
    return std::string(dir ? dir : "/tmp/") + name;
}

// Reads through a stream of its own, so it sees only bytes that have already left the writer's
// buffers. A missing file also gives an empty string, so the tests assert that Open succeeded
// first.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LineFile, EachLineIsInTheFileOnceWritten) {
    const std::string path = Scratch("line_file_lines.txt");
    platform::LineFile file;
    std::string reason;
    ASSERT_TRUE(file.Open(path, &reason)) << reason;
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(Contents(path), "");
    file.WriteLine("0 scene 1");
    EXPECT_EQ(Contents(path), "0 scene 1\n");
    // An empty line still adds its newline, which gives the two in a row expected below.
    file.WriteLine("");
    file.WriteLine("6 scene 3");
    EXPECT_EQ(Contents(path), "0 scene 1\n\n6 scene 3\n");
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    file.WriteLine("after the close");
    EXPECT_EQ(Contents(path), "0 scene 1\n\n6 scene 3\n");
}

TEST(LineFile, OpeningEmptiesTheFileAndClosesTheOneBefore) {
    const std::string first = Scratch("line_file_first.txt");
    const std::string second = Scratch("line_file_second.txt");
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before Open has to empty it.
    std::ofstream(first) << "old contents\n";
    platform::LineFile file;
    ASSERT_TRUE(file.Open(first, nullptr));
    EXPECT_EQ(Contents(first), "");
    file.WriteLine("a");
    // No Close comes first: this Open alone must redirect the next line.
    ASSERT_TRUE(file.Open(second, nullptr));
    file.WriteLine("b");
    EXPECT_EQ(Contents(first), "a\n");
    EXPECT_EQ(Contents(second), "b\n");
}

TEST(LineFile, AFileThatCannotBeMadeSaysWhy) {
    platform::LineFile file;
    std::string reason;
    EXPECT_FALSE(file.Open(Scratch("no_such_folder/trace.txt"), &reason));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
    file.WriteLine("nothing happens");
}

}  // namespace

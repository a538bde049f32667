#include "platform/script/script_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/script/input_script.h"

namespace {

using platform::script::InputScript;
using platform::script::ParseInputScript;
using platform::script::ScriptEvent;
using platform::script::ScriptStream;

bool Same(const ScriptEvent& x, const ScriptEvent& y) {
    return x.frame == y.frame && x.kind == y.kind && x.a == y.a && x.b == y.b && x.c == y.c;
}

bool Open(ScriptStream& stream, const std::string& text, std::string* error = nullptr) {
    return stream.Open(std::make_unique<std::istringstream>(text), error);
}

// Every event the stream gives, asking frame by frame from 0 to `last`.
std::vector<ScriptEvent> PlayFrames(ScriptStream& stream, std::uint32_t last, std::size_t* mostHeld = nullptr) {
    std::vector<ScriptEvent> played;
    ScriptEvent event;
    for (std::uint32_t frame = 0; frame <= last; ++frame) {
        while (stream.Next(frame, &event)) {
            EXPECT_EQ(event.frame, frame);
            played.push_back(event);
            if (mostHeld) *mostHeld = std::max(*mostHeld, stream.HeldEvents());
        }
        if (mostHeld) *mostHeld = std::max(*mostHeld, stream.HeldEvents());
    }
    return played;
}

// Played from the stream, a script gives the events of the script read whole,
// frame by frame, in the order of its lines within a frame: with comments,
// CR LF, blank lines and no final newline.
TEST(ScriptStream, PlaysTheEventsOfTheWholeScript) {
    const char* texts[] = {
        "0 mouse 1 2\n1 key 0x1C down\n1 key 0x1C up\n4 window minimize\n",
        "0 joystick 1 2 3\r\n# note\r\n2 button left down\r\n2 mouse 5 5\r\n9 key 1 down",
        "1 mouse 1 1\n3 key 1 down\n3 key 2 down\n\n3 key 3 down\n4 key 3 up",
        "2 key 9 up\n7 window close  # the end\n7 window restore\n7 window activate\n",
        "",
        "# nothing but a comment\n\n",
    };
    for (const char* text : texts) {
        InputScript whole;
        std::string error;
        ASSERT_TRUE(ParseInputScript(text, &whole, &error)) << error;
        ScriptStream stream;
        ASSERT_TRUE(Open(stream, text, &error)) << error;
        EXPECT_EQ(stream.UsesJoystick(), whole.usesJoystick) << text;
        const std::vector<ScriptEvent> played = PlayFrames(stream, 12);
        ASSERT_EQ(played.size(), whole.events.size()) << text;
        for (std::size_t i = 0; i < played.size(); ++i) EXPECT_TRUE(Same(played[i], whole.events[i])) << text << i;
        EXPECT_EQ(stream.HeldEvents(), 0u) << "nothing is held after the last event: " << text;
        EXPECT_TRUE(stream.Error().empty());
    }
}

// Frames the player never asks for are passed over, as the window's frames
// pass over a script's events of frames already run.
TEST(ScriptStream, SkipsTheEventsOfFramesPassedOver) {
    ScriptStream stream;
    ASSERT_TRUE(Open(stream, "0 key 5 down\n1 key 1 down\n2 key 2 down\n2 key 3 down\n5 key 4 down\n"));
    ScriptEvent event;
    ASSERT_TRUE(stream.Next(2, &event));
    EXPECT_EQ(event.a, 2);
    ASSERT_TRUE(stream.Next(2, &event));
    EXPECT_EQ(event.a, 3);
    EXPECT_FALSE(stream.Next(2, &event));
    EXPECT_FALSE(stream.Next(4, &event)) << "frame 4 has none, and frame 5's event waits";
    ASSERT_TRUE(stream.Next(5, &event));
    EXPECT_EQ(event.a, 4);
    EXPECT_FALSE(stream.Next(9, &event));
}

// A long script is read as the frames reach it: the stream holds the next
// event, never the script.
TEST(ScriptStream, HoldsOnlyTheNextEventOfALongScript) {
    constexpr std::uint32_t kFrames = 60000;
    std::string text;
    for (std::uint32_t f = 0; f < kFrames; ++f)
        text +=
            std::to_string(f) + " key 0x39 down\n" + std::to_string(f) + " mouse " + std::to_string(f % 640) + " 7\n";
    const std::string path = ::testing::TempDir() + "morvel_long_script.txt";
    std::ofstream(path, std::ios::binary) << text;
    ScriptStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(std::make_unique<std::ifstream>(path, std::ios::binary), &error)) << error;
    EXPECT_EQ(stream.HeldEvents(), 1u);
    std::size_t mostHeld = 0;
    const std::vector<ScriptEvent> played = PlayFrames(stream, kFrames, &mostHeld);
    std::remove(path.c_str());
    ASSERT_EQ(played.size(), 2u * kFrames);
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        ASSERT_EQ(played[2 * f].frame, f);
        ASSERT_EQ(played[2 * f].kind, ScriptEvent::Kind::Key) << "the key's line comes first in its frame";
        ASSERT_EQ(played[2 * f + 1].a, int(f % 640));
    }
    EXPECT_EQ(mostHeld, 1u) << "the stream holds one event ahead";
}

TEST(ScriptStream, RefusesABadLineAsTheWholeReaderDoes) {
    const std::string text = "0 key 1 down\n# fine\n1 key 0x1C pressed\n";
    std::string whole, streamed;
    EXPECT_FALSE(ParseInputScript(text, nullptr, &whole));
    ScriptStream stream;
    EXPECT_FALSE(Open(stream, text, &streamed));
    EXPECT_EQ(streamed, whole);
    EXPECT_NE(streamed.find("line 3"), std::string::npos) << streamed;
    ScriptEvent event;
    EXPECT_FALSE(stream.Next(0, &event)) << "a refused script plays nothing";
    EXPECT_EQ(stream.HeldEvents(), 0u);
}

// A script of one Space press a frame for kLines frames, written to `path`
// and opened, its first event played.
constexpr int kLines = 50000;  // far more than a file stream reads ahead

void OpenLongScript(const std::string& path, ScriptStream& stream) {
    {
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) file << i << " key 0x39 down\n";
    }
    std::string error;
    ASSERT_TRUE(stream.Open(std::make_unique<std::ifstream>(path, std::ios::binary), &error)) << error;
    ScriptEvent event;
    ASSERT_TRUE(stream.Next(0, &event));
}

// A script changed on disk while it plays stops at the first line that no
// longer reads, and names it.
TEST(ScriptStream, StopsAtALineChangedWhileItPlays) {
    const std::string path = ::testing::TempDir() + "morvel_changed_script.txt";
    ScriptStream stream;
    ASSERT_NO_FATAL_FAILURE(OpenLongScript(path, stream));
    ScriptEvent event;
    {
        // Line 40001 ("40000 key 0x39 down") becomes a line of the same length
        // that is no event.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        std::string line;
        for (int i = 0; i < 40000; ++i) std::getline(file, line);
        file.seekp(file.tellg());
        file << "40000 key 0x39 gone";
    }
    int played = 1;
    for (std::uint32_t frame = 1; frame < kLines; ++frame)
        while (stream.Next(frame, &event)) ++played;
    std::remove(path.c_str());
    EXPECT_EQ(played, 40000);
    EXPECT_NE(stream.Error().find("line 40001"), std::string::npos) << stream.Error();
    EXPECT_EQ(stream.HeldEvents(), 0u);
}

// A script cut short on disk while it plays stops where the file now ends,
// and says that the rest of its input is lost.
TEST(ScriptStream, SaysSoWhenTheFileEndsBeforeItsLinesDo) {
    const std::string path = ::testing::TempDir() + "morvel_cut_script.txt";
    ScriptStream stream;
    ASSERT_NO_FATAL_FAILURE(OpenLongScript(path, stream));
    ScriptEvent event;
    // Cut after its line 30000 ("29999 key 0x39 down").
    std::string kept;
    for (int i = 0; i < 30000; ++i) kept += std::to_string(i) + " key 0x39 down\n";
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kept.size())), 0);
    int played = 1;
    for (std::uint32_t frame = 1; frame < kLines; ++frame)
        while (stream.Next(frame, &event)) ++played;
    std::remove(path.c_str());
    EXPECT_EQ(played, 30000);
    EXPECT_NE(stream.Error().find("the file ended after line 30000 of the 50000 it had when the run began"),
              std::string::npos)
        << stream.Error();

    // A script that simply runs out of events before the frames do is no fault.
    ScriptStream whole;
    ASSERT_TRUE(Open(whole, "0 key 1 down\n"));
    PlayFrames(whole, 100);
    EXPECT_EQ(whole.Error(), "");
}

}  // namespace

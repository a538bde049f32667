#include "platform/headless/script_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/input_script.h"

namespace {

using platform::headless::InputScript;
using platform::headless::ParseInputScript;
using platform::headless::ScriptEvent;
using platform::headless::ScriptStream;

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
// frame by frame, in the order of its lines within a frame: in frame order or
// not, with comments, CR LF, blank lines and no final newline.
TEST(ScriptStream, PlaysTheEventsOfTheWholeScript) {
    const char* texts[] = {
        "0 mouse 1 2\n1 key 0x1C down\n1 key 0x1C up\n4 window minimize\n",
        "9 key 1 down\r\n# note\r\n2 button left down\r\n2 mouse 5 5\r\n0 joystick 1 2 3",
        // Two runs whose lines share frame 3: the first run's line comes first.
        "3 key 1 down\n1 mouse 1 1\n3 key 2 down\n\n3 key 3 down\n4 key 3 up",
        // Backwards: every line a run of its own.
        "5 key 5 down\n4 key 4 down\n3 key 3 down\n2 key 2 down\n1 key 1 down\n0 key 0 down\n",
        "7 window close  # the end\n7 window restore\n2 key 9 up\n7 window activate\n",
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
    ASSERT_TRUE(Open(stream, "1 key 1 down\n2 key 2 down\n2 key 3 down\n5 key 4 down\n0 key 5 down\n"));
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
// event of each run of lines in frame order, never the script.
TEST(ScriptStream, HoldsOnlyTheNextEventsOfALongScript) {
    constexpr std::uint32_t kFrames = 60000;
    std::string inOrder;
    for (std::uint32_t f = 0; f < kFrames; ++f)
        inOrder +=
            std::to_string(f) + " key 0x39 down\n" + std::to_string(f) + " mouse " + std::to_string(f % 640) + " 7\n";
    // The same events in three runs: the odd frames, then the even ones
    // split in two.
    std::string odd, evenLow, evenHigh;
    std::size_t start = 0;
    for (std::uint32_t f = 0; f < kFrames; ++f) {
        const std::size_t second = inOrder.find('\n', start) + 1, end = inOrder.find('\n', second) + 1;
        (f % 2 ? odd : f < kFrames / 2 ? evenLow : evenHigh) += inOrder.substr(start, end - start);
        start = end;
    }
    const struct {
        std::string text;
        std::size_t runs;
    } cases[] = {{inOrder, 1}, {odd + evenLow + evenHigh, 3}};
    for (const auto& c : cases) {
        const std::string path = ::testing::TempDir() + "morvel_long_script.txt";
        std::ofstream(path, std::ios::binary) << c.text;
        ScriptStream stream;
        std::string error;
        ASSERT_TRUE(stream.Open(std::make_unique<std::ifstream>(path, std::ios::binary), &error)) << error;
        EXPECT_LE(stream.HeldEvents(), c.runs);
        std::size_t mostHeld = 0;
        const std::vector<ScriptEvent> played = PlayFrames(stream, kFrames, &mostHeld);
        std::remove(path.c_str());
        ASSERT_EQ(played.size(), 2u * kFrames) << c.runs;
        for (std::uint32_t f = 0; f < kFrames; ++f) {
            ASSERT_EQ(played[2 * f].frame, f);
            ASSERT_EQ(played[2 * f].kind, ScriptEvent::Kind::Key) << "the key's line comes first in its frame";
            ASSERT_EQ(played[2 * f + 1].a, int(f % 640));
        }
        EXPECT_LE(mostHeld, c.runs) << "the stream holds one event ahead per run";
        EXPECT_GE(mostHeld, 1u);
    }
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

// A script changed on disk while it plays stops at the first line that no
// longer reads, and names it.
TEST(ScriptStream, StopsAtALineChangedWhileItPlays) {
    const std::string path = ::testing::TempDir() + "morvel_changed_script.txt";
    constexpr int kLines = 50000;  // far more than a file stream reads ahead
    {
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i) file << i << " key 0x39 down\n";
    }
    ScriptStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(std::make_unique<std::ifstream>(path, std::ios::binary), &error)) << error;
    ScriptEvent event;
    ASSERT_TRUE(stream.Next(0, &event));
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

}  // namespace

/*
 * Checks that input scripts are read the same way by three routes: parsed from whole text, read
 * from a stream, and opened for playing through a ScriptStream. Accepted text becomes a list of
 * events in frame order; refused text must yield an error naming the line and leave the caller's
 * script untouched. The refusal tests send the same text down each route, so the routes cannot
 * drift apart. The last test applies a script to the headless devices, whose state is shared by
 * the process and so is reset before and after.
 */
#include "platform/script/input_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/script/script_devices.h"
#include "platform/script/script_stream.h"

namespace {

using platform::script::InputScript;
using platform::script::ParseInputScript;
using platform::script::ReadInputScript;
using Kind = platform::script::ScriptEvent::Kind;

TEST(InputScript, ReadsEveryKindOfLine) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        ParseInputScript("# a comment\r\n"
                         "  2 mouse 320 -4\n"
                         "5 key 0x1C down\n"
                         "\n"
                         "5 button right up\n"
                         "7 joystick 0 65535 3\n"
                         "9 window close  # the end\n"
                         "   # an indented comment\n",
                         &script, &error))
        << error;
    // Eight lines give five events: the two comment lines and the empty one leave nothing behind.
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_TRUE(script.usesJoystick);
    EXPECT_EQ(script.events[0].kind, Kind::Mouse);
    EXPECT_EQ(script.events[0].frame, 2u);
    EXPECT_EQ(script.events[0].b, -4);
    EXPECT_EQ(script.events[1].kind, Kind::Key);  // file order within frame 5
    EXPECT_EQ(script.events[1].a, 0x1C);
    // "down" is stored as 1 in b, next to the key code in a.
    EXPECT_EQ(script.events[1].b, 1);
    EXPECT_EQ(script.events[2].kind, Kind::Button);
    // For a joystick line the third number, here the 3, lands in c.
    EXPECT_EQ(script.events[3].c, 3u);
    EXPECT_EQ(script.events[4].kind, Kind::Window);
}

TEST(InputScript, RefusesBadLinesAndNamesThem) {
    const char* bad[] = {
        "1 key 256 down",        // code out of range
        "1 key 0x1C pressed",    // neither down nor up
        "x key 1 down",          // no frame
        "1 mouse 1",             // missing y
        "1 mouse 1 70000",       // beyond 16 bits
        "1 button middle down",  // unknown button
        "1 joystick 0 70000 0",  // axis beyond range
        "1 window explode",
        "1 dance",
        "-1 key 1 down",
        "1 key 0x1C down extra",  // a word past the event
        "1 key 0x1C # down",      // the comment takes what the event needs
        "1 mouse 1 2 3 4 5 6",    // far more words than any event takes
    };
    for (const char* line : bad) {
        InputScript script;
        // Three placeholder events stand for an older script. The text below holds one good line
        // before the bad one, so a reader that stored events as it went would change this count.
        script.events.resize(3);
        std::string error;
        const std::string text = std::string("0 key 1 down\n") + line + "\n";
        EXPECT_FALSE(ParseInputScript(text, &script, &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(script.events.size(), 3u) << "a refused script leaves the old one";
        // Reading uses a stream up, so each reader below gets a fresh one.
        std::istringstream stream(text);
        error.clear();
        EXPECT_FALSE(ReadInputScript(stream, &script, &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_EQ(script.events.size(), 3u) << "a refused stream leaves the old script";
        std::istringstream checked(text);
        // Both outputs may be null: the script is then checked without being kept, and the return
        // value is the whole answer.
        EXPECT_FALSE(ReadInputScript(checked, nullptr, nullptr)) << "checking alone refuses it too: " << line;
        platform::script::ScriptStream played;
        error.clear();
        // The stream is handed over to the player. Open itself must report the bad line, before
        // any frame is played.
        EXPECT_FALSE(played.Open(std::make_unique<std::istringstream>(text), &error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << "played from its file: " << error;
    }
}

// A script read from a stream, a line at a time, is the script parsed from
// its whole text: with comments, CR LF and no final newline.
TEST(InputScript, ReadFromAStreamAsFromItsText) {
    const char* texts[] = {
        "0 mouse 1 2\n1 key 0x1C down\n1 key 0x1C up\n4 window minimize\n",
        "0 joystick 1 2 3\r\n# note\r\n2 button left down\r\n2 mouse 5 5\r\n9 key 1 down",
        "",
    };
    for (const char* text : texts) {
        // The empty text belongs here too: it is a valid script with no events, and both loops
        // below then do nothing.
        InputScript parsed, read;
        std::string error;
        ASSERT_TRUE(ParseInputScript(text, &parsed, &error)) << error;
        std::istringstream stream(text);
        ASSERT_TRUE(ReadInputScript(stream, &read, &error)) << error;
        EXPECT_EQ(read.usesJoystick, parsed.usesJoystick) << text;
        ASSERT_EQ(read.events.size(), parsed.events.size()) << text;
        for (std::size_t i = 0; i < read.events.size(); ++i) {
            const auto& a = read.events[i];
            const auto& b = parsed.events[i];
            EXPECT_TRUE(a.frame == b.frame && a.kind == b.kind && a.a == b.a && a.b == b.b && a.c == b.c)
                << text << ": event " << i;
        }
        for (std::size_t i = 1; i < read.events.size(); ++i)
            EXPECT_LE(read.events[i - 1].frame, read.events[i].frame) << text << ": sorted by frame";
        std::istringstream checked(text);
        EXPECT_TRUE(ReadInputScript(checked, nullptr, &error)) << "checking alone accepts it: " << text;
    }
}

// Played a line ahead from its file, a script must come in frame order: a
// line that goes back is refused, naming both lines, by every reader. (A
// script written backwards would otherwise hold every line in memory.)
TEST(InputScript, RefusesLinesOutOfFrameOrder) {
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"5 key 1 down\n4 key 1 up\n",
         "line 2: frame 4 comes after frame 5 of line 1; the lines must be in frame order"},
        {"0 mouse 1 1\n# note\n\n7 key 2 down\n7 key 2 up\n6 key 3 down\n",
         "line 6: frame 6 comes after frame 7 of line 5"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.text, nullptr, &error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        std::istringstream stream(c.text);
        error.clear();
        EXPECT_FALSE(ReadInputScript(stream, nullptr, &error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        platform::script::ScriptStream played;
        error.clear();
        EXPECT_FALSE(played.Open(std::make_unique<std::istringstream>(c.text), &error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
    }
    // Only a step back is refused: three lines of frame 3 followed by frame 4 pass.
    EXPECT_TRUE(ParseInputScript("3 key 1 down\n3 key 1 up\n3 mouse 1 1\n4 key 1 down\n", nullptr, nullptr))
        << "lines of one frame in any order";
}

// A bad line is shown as at most one screen line, its control bytes escaped:
// a terminal is never driven by the script's bytes.
TEST(InputScript, ABadLineIsShownShortAndEscaped) {
    // At most 48 bytes of the line are shown: "1 key " is 6, so 42 of the 5000 x's fit before the
    // dots. In the last case 6 + 41 = 47 leaves one byte, too little for the three-byte UTF-8
    // character, which is dropped whole instead of being split.
    const struct {
        std::string line;
        std::string shown;
    } cases[] = {
        {"1 kex 1 down", "\"1 kex 1 down\""},
        {"1 key \x1B[2J\x07 down", "\"1 key \\x1B[2J\\x07 down\""},
        {"1 key " + std::string(5000, 'x'), "\"1 key " + std::string(42, 'x') + "...\""},
        {"1 key " + std::string(41, 'x') + "\xE8\xA1\xA8\xE8\xA1\xA8", "\"1 key " + std::string(41, 'x') + "...\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.line + "\n", nullptr, &error));
        // The full message is compared, so the prefix, quotes and dots are fixed as well. The
        // longest case takes 33 + 2 + 48 + 3 = 86 characters, under the limit checked next.
        EXPECT_EQ(error, "input script line 1: cannot read " + c.shown) << c.line.substr(0, 20);
        EXPECT_LT(error.size(), 100u);
    }
}

// The key state lives in the devices, not in the script, and carries over from one frame to the
// next. That is why the frames are applied in ascending order and the keyboard is read after each.
TEST(InputScript, AppliesOneFrameAtATime) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::script::ResetDevices();
    InputScript script;
    ASSERT_TRUE(ParseInputScript("1 key 0x39 down\n2 key 0x39 up\n", &script, nullptr));
    std::uint8_t keys[platform::kKeyCount];
    // Frame 0 has no events, so the key must still be up: applying a frame must not run ahead to
    // later lines.
    platform::script::ApplyScriptFrame(script, 0);
    platform::ReadKeyboard(keys);
    EXPECT_EQ(keys[0x39], 0);
    platform::script::ApplyScriptFrame(script, 1);
    platform::ReadKeyboard(keys);
    // A held key reads as 0x80, not as the 1 the script event stores.
    EXPECT_EQ(keys[0x39], 0x80);
    platform::script::ApplyScriptFrame(script, 2);
    platform::ReadKeyboard(keys);
    EXPECT_EQ(keys[0x39], 0);
    // Leaves no scripted input behind for other tests in the same process.
    platform::script::ResetDevices();
}

}  // namespace

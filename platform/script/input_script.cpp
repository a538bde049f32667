/*
 * Turns lines of text into timed input events and carries them out on the script devices.
 * ReadScriptLine judges one line by itself: it cuts off the comment, splits the rest into words
 * and matches them against the known verbs. ScriptReader adds what spans lines, namely numbering,
 * frame order and the summary, and serves both whole-script readers, so text in memory and text
 * from a stream obey the same rules. Results reach the caller only in Finish, after the last line
 * has passed.
 */
#include "platform/script/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <istream>
#include <iterator>
#include <string>

#include "platform/script/script_devices.h"

namespace platform::script {
namespace {

// The words of a line, at most kMaxWords of them; a line with more is no
// event (the longest takes five).
constexpr std::size_t kMaxWords = 5;
// The words are views into the line that was split, so they must not outlive its text.
struct Words {
    std::array<std::string_view, kMaxWords> word;
    std::size_t count = 0;
    bool tooMany = false;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return word[i]; }
};

Words SplitWords(std::string_view line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave an empty word here; it is not counted, and the loop
        // then ends.
        if (i == start) continue;
        if (words.count == kMaxWords) {
            words.tooMany = true;
            break;
        }
        words.word[words.count++] = line.substr(start, i - start);
    }
    return words;
}

// Reads a whole word as a number: "0x1B" gives 27, while "12a" fails because parsing stops before
// the 'a'. A value too large for T fails as well, and so does a minus sign when T is unsigned, as
// it is for frames.
template <class T>
bool Number(std::string_view word, T* value) {
    int base = 10;
    // from_chars takes no 0x prefix, so it is removed here. A bare "0x" is too short for this
    // branch and fails below as a decimal 0 with an 'x' left over.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    if (word.empty()) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
    return ec == std::errc() && end == word.data() + word.size();
}

bool UpDown(std::string_view word, int* down) {
    if (word == "down") return *down = 1, true;
    if (word == "up") return *down = 0, true;
    return false;
}

// Fills `e` while it checks, so after false the event may be half written and must not be used.
// The exact word count in each branch refuses both missing and surplus words.
bool ParseLine(const Words& w, ScriptEvent* e) {
    if (w.tooMany || w.size() < 2 || !Number(w[0], &e->frame)) return false;
    const std::string_view verb = w[1];
    if (verb == "key") {
        e->kind = ScriptEvent::Kind::Key;
        return w.size() == 4 && Number(w[2], &e->a) && e->a >= 0 && e->a <= 255 && UpDown(w[3], &e->b);
    }
    if (verb == "mouse") {
        e->kind = ScriptEvent::Kind::Mouse;
        return w.size() == 4 && Number(w[2], &e->a) && Number(w[3], &e->b) && e->a >= -32768 && e->a <= 32767 &&
               e->b >= -32768 && e->b <= 32767;
    }
    if (verb == "button") {
        e->kind = ScriptEvent::Kind::Button;
        if (w.size() != 4) return false;
        if (w[2] == "left")
            e->a = 0;
        else if (w[2] == "right")
            e->a = 1;
        else
            return false;
        return UpDown(w[3], &e->b);
    }
    // The button bits go into the unsigned `c` and need no range check: Number already refuses
    // what does not fit 32 bits.
    if (verb == "joystick") {
        e->kind = ScriptEvent::Kind::Joystick;
        return w.size() == 5 && Number(w[2], &e->a) && Number(w[3], &e->b) && Number(w[4], &e->c) && e->a >= 0 &&
               e->a <= 65535 && e->b >= 0 && e->b <= 65535;
    }
    if (verb == "window") {
        e->kind = ScriptEvent::Kind::Window;
        if (w.size() != 3) return false;
        static constexpr std::pair<std::string_view, WindowEvent> kNames[] = {{"close", WindowEvent::Close},
                                                                              {"activate", WindowEvent::Activate},
                                                                              {"deactivate", WindowEvent::Deactivate},
                                                                              {"minimize", WindowEvent::Minimize},
                                                                              {"restore", WindowEvent::Restore}};
        for (const auto& [name, event] : kNames) {
            if (w[2] == name) {
                // Stored as a plain number; ApplyScriptEvent casts it back to a WindowEvent.
                e->c = static_cast<std::uint32_t>(event);
                return true;
            }
        }
        return false;
    }
    return false;
}

// The line as an error message shows it: at most a screen line of it, with
// every control byte written as \xNN.
std::string Shown(std::string_view line) {
    constexpr std::size_t kShownBytes = 48;
    std::string out;
    std::size_t i = 0;
    // The limit is tested before each byte, so an escape begun at 47 bytes still goes in whole and
    // brings the text to 51.
    for (; i < line.size() && out.size() < kShownBytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < line.size()) {
        // Not in the middle of a UTF-8 character.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        // After its trailing bytes the lead byte goes too, even where the last character was
        // complete: E3 81 82 at the cut disappears entirely.
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        out += "...";
    }
    return out;
}

// Reads a script a line at a time; the events go straight into the
// script's list, and nothing of the text is kept.
class ScriptReader {
public:
    // `lines`: how many lines the text has, room for that many events
    // (the list does not grow by copies; room never used is never touched).
    ScriptReader(bool keepEvents, std::size_t lines) : keepEvents_(keepEvents) {
        if (keepEvents_) parsed_.events.reserve(lines);
    }

    // Takes the next line of the script; false ends the reading. Blank lines are counted too, so
    // that the numbers in messages match the file. Equal frames pass: frames 5, 5, 3 are refused
    // only at the third event.
    bool Line(std::string_view line, std::string* error) {
        ScriptEvent event;
        switch (ReadScriptLine(line, ++summary_.lines, &event, error)) {
            case ScriptLine::Bad: return false;
            case ScriptLine::Blank: return true;
            case ScriptLine::Event: break;
        }
        // Scripts are played a line ahead from the file: a line that goes
        // back in frames would have to be held until its frame, and a
        // script written backwards would hold every line.
        if (lastLine_ != 0 && event.frame < lastFrame_) {
            if (error)
                *error = "input script line " + std::to_string(summary_.lines) + ": frame " +
                         std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame_) +
                         " of line " + std::to_string(lastLine_) + "; the lines must be in frame order";
            return false;
        }
        lastFrame_ = event.frame;
        lastLine_ = summary_.lines;
        if (event.kind == ScriptEvent::Kind::Joystick) summary_.usesJoystick = true;
        if (keepEvents_) parsed_.events.push_back(event);
        return true;
    }

    // Called once, after the last line: it moves the events out of the reader. No other step
    // writes to the caller's script, which is why a failed reading leaves it untouched.
    void Finish(InputScript* script, ScriptSummary* summary) {
        parsed_.usesJoystick = summary_.usesJoystick;
        if (script) *script = std::move(parsed_);
        if (summary) *summary = summary_;
    }

private:
    // False when the text is only checked; order and summary are still worked out.
    bool keepEvents_;
    InputScript parsed_;
    ScriptSummary summary_;
    std::uint32_t lastFrame_ = 0;
    std::size_t lastLine_ = 0;  // the line of the last event; 0 before the first
};

}  // namespace

// The carriage return of a CRLF line is dropped first, or it would stick to the last word and
// "down" would not match. A line with nothing before its '#' has no words and counts as blank. The
// error message shows the line with its comment.
ScriptLine ReadScriptLine(std::string_view line, std::size_t lineNo, ScriptEvent* event, std::string* error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A '#' starts a comment, on a line of its own or after an event.
    const Words words = SplitWords(line.substr(0, line.find('#')));
    if (words.size() == 0) return ScriptLine::Blank;
    if (ParseLine(words, event)) return ScriptLine::Event;
    if (error) *error = "input script line " + std::to_string(lineNo) + ": cannot read \"" + Shown(line) + "\"";
    return ScriptLine::Bad;
}

bool ParseInputScript(std::string_view text, InputScript* script, std::string* error) {
    // One more than the line breaks, for a last line that has none: "a\nb" has one break and two
    // lines.
    ScriptReader reader(script != nullptr, std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!reader.Line(text.substr(0, end), error)) return false;
        // A final line break leaves the text empty and ends the loop, so it adds no extra blank
        // line; std::getline treats a stream the same way.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    if (script) reader.Finish(script, nullptr);
    return true;
}

bool ReadInputScript(std::istream& in, InputScript* script, std::string* error, ScriptSummary* summary) {
    // Stays 0 where the stream cannot tell its position; nothing is then reserved and the event
    // list grows as it fills.
    std::size_t lines = 0;
    if (script) {
        // Counted first where the stream can go back to its start.
        const auto start = in.tellg();
        if (start != std::istream::pos_type(-1)) {
            lines =
                std::size_t(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n')) + 1;
            in.clear();
            in.seekg(start);
        }
    }
    ScriptReader reader(script != nullptr, lines);
    std::string line;
    while (std::getline(in, line))
        if (!reader.Line(line, error)) return false;
    // The loop also ends at the normal end of the stream, which sets only eof and fail; bad means
    // that the reading itself broke off, and the events read so far are given up.
    if (in.bad()) {
        if (error) *error = "input script: reading stopped";
        return false;
    }
    reader.Finish(script, summary);
    return true;
}

void ApplyScriptEvent(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::Key: PressKey(event.a, event.b != 0); break;
        case ScriptEvent::Kind::Mouse: MoveMouse(event.a, event.b); break;
        case ScriptEvent::Kind::Button:
            PressMouseButton(event.a ? MouseButton::Right : MouseButton::Left, event.b != 0);
            break;
        // Script joystick events go to joystick 0. SetJoystickState ignores them when no joystick
        // has been added.
        case ScriptEvent::Kind::Joystick:
            SetJoystickState(0, {static_cast<std::uint32_t>(event.a), static_cast<std::uint32_t>(event.b), event.c});
            break;
        case ScriptEvent::Kind::Window: SendWindowEvent(static_cast<WindowEvent>(event.c)); break;
    }
}

// The binary search relies on the events being in frame order. With events at frames 0, 2, 2, 5,
// frame 2 starts at the second event and plays two; frame 3 lands on the event of frame 5 and
// plays none.
void ApplyScriptFrame(const InputScript& script, std::uint32_t frame) {
    auto it = std::lower_bound(script.events.begin(), script.events.end(), frame,
                               [](const ScriptEvent& e, std::uint32_t f) { return e.frame < f; });
    for (; it != script.events.end() && it->frame == frame; ++it) ApplyScriptEvent(*it);
}

}  // namespace platform::script

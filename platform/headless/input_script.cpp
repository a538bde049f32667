/*
 * Turns script text into events sorted by frame and plays the events of one frame on the headless
 * input devices. Each line is cut into words and read into one event whose fields a, b and c
 * change meaning with its kind, so the parser and the player must agree on them. ApplyScriptFrame
 * finds its frame by binary search and so depends on the sort that ends ParseInputScript.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/headless/input_headless.h"

namespace platform::headless {
namespace {

// The words are views into `line`, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave `start` at its end; the test keeps that empty word
        // out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool Number(std::string_view word, T* value) {
    int base = 10;
    // A bare "0x" is too short for this branch: it is read as decimal, stops at the x and fails
    // the whole-word test below.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    if (word.empty()) return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
    // The number must fill the word and fit the type: "12a" stops early, and too large a value
    // sets `ec`.
    return ec == std::errc() && end == word.data() + word.size();
}

bool UpDown(std::string_view word, int* down) {
    if (word == "down") return *down = 1, true;
    if (word == "up") return *down = 0, true;
    return false;
}

// Fills `e` as it goes, so after a false return the event may be half written and must be dropped.
// In each verb the word count is tested before the later words are indexed.
bool ParseLine(const std::vector<std::string_view>& w, ScriptEvent* e, bool* joystick) {
    if (w.size() < 2 || !Number(w[0], &e->frame)) return false;
    const std::string_view verb = w[1];
    if (verb == "key") {
        e->kind = ScriptEvent::Kind::Key;
        // "3 key 0x41 down" gives frame 3, a = 65 and b = 1.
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
    if (verb == "joystick") {
        e->kind = ScriptEvent::Kind::Joystick;
        *joystick = true;
        // Only the first two numbers are held to 0..65535; the third may be whatever the type of
        // `c` holds.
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
                // Stored as a plain number; ApplyScriptFrame casts it back to WindowEvent.
                e->c = static_cast<std::uint32_t>(event);
                return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace

// Stops at the first bad line. `*script` is assigned only after the whole text has been read, so a
// failure leaves the caller's script as it was.
bool ParseInputScript(std::string_view text, InputScript* script, std::string* error) {
    InputScript parsed;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the file.
        ++lineNo;
        // Words does not treat '\r' as a blank, so with CRLF line ends "down\r" would match no
        // word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A '#' starts a comment, on a line of its own or after an event.
        const auto words = Words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        ScriptEvent event;
        if (!ParseLine(words, &event, &parsed.usesJoystick)) {
            if (error) {
                std::ostringstream out;
                out << "input script line " << lineNo << ": cannot read \"" << line << "\"";
                *error = out.str();
            }
            return false;
        }
        parsed.events.push_back(event);
    }
    // The sort has to be stable: a key's "down" and "up" written for one frame must stay in that
    // order.
    std::stable_sort(parsed.events.begin(), parsed.events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
    *script = std::move(parsed);
    return true;
}

void ApplyScriptFrame(const InputScript& script, std::uint32_t frame) {
    // With events at frames 1, 4, 4 and 9, frame 4 starts at the second and plays two; frame 5
    // lands on the 9 and plays none.
    auto it = std::lower_bound(script.events.begin(), script.events.end(), frame,
                               [](const ScriptEvent& e, std::uint32_t f) { return e.frame < f; });
    for (; it != script.events.end() && it->frame == frame; ++it) {
        switch (it->kind) {
            case ScriptEvent::Kind::Key: PressKey(it->a, it->b != 0); break;
            case ScriptEvent::Kind::Mouse: MoveMouse(it->a, it->b); break;
            case ScriptEvent::Kind::Button:
                PressMouseButton(it->a ? MouseButton::Right : MouseButton::Left, it->b != 0);
                break;
            case ScriptEvent::Kind::Joystick:
                SetJoystickState(0, {static_cast<std::uint32_t>(it->a), static_cast<std::uint32_t>(it->b), it->c});
                break;
            case ScriptEvent::Kind::Window: SendWindowEvent(static_cast<WindowEvent>(it->c)); break;
        }
    }
}

}  // namespace platform::headless

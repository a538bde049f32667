#pragma once
// A text object for the engine tests: glyphs measure by a fixed rule, and
// what is drawn is recorded instead of drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "game/engine/html_text.h"

class RecordingText : public CHtmlText {
public:
    struct Drawn {
        char kind;  // 'g' glyph, 'r' ruby
        int x, y, code, size;
        bool bold;
        bool operator==(const Drawn&) const = default;
    };

    // ASCII is half as wide as the size, other characters as wide; the
    // measured box carries the 4 pixels the layout takes off again.
    int MeasureCharacter(const CTextSource& state, int code, int* width, int* height) override {
        if (code == failOn) return 1;
        *width = (code >= 0 && code < 0x80 ? state.size / 2 : state.size) + 4;
        *height = state.size;
        return 0;
    }
    void DrawGlyph(const CTextSource& state, int x, int y, int code) override {
        drawn.push_back({'g', x, y, code, state.size, state.bold != 0});
    }
    void DrawRuby(const CTextSource& state, int x, int y, int code) override {
        drawn.push_back({'r', x, y, code, state.size, state.bold != 0});
    }
    void PrepareSurface(int width, int height) override { surfaces.push_back({width, height}); }

    int failOn = -1000;
    std::vector<Drawn> drawn;
    std::vector<std::pair<int, int>> surfaces;
};

// Every token of the working state up to the end of the text, as
// "a|b|#1|..": characters as their bytes, external ones as {code}, other
// results as #n.
inline std::string ReadAll(CHtmlText& text) {
    std::string out;
    for (int i = 0; i < 200; ++i) {
        int code = 0;
        const int r = text.GetToken(&code, 0);
        if (!out.empty()) out += "|";
        if (r != CHtmlText::kCharacter) {
            out += "#" + std::to_string(r);
            if (r == CHtmlText::kEndOfText || r == CHtmlText::kUnclosedIf || r < 0) return out;
        } else if (code < 0) {
            out += "{" + std::to_string(code) + "}";
        } else {
            out += CHtmlText::CharacterText(code);
        }
    }
    return out + "|(endless)";
}

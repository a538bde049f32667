#include "game/engine/text_source.h"

#include <cstring>

void CTextSource::SetFontSize(int n) {
    baseSize = n;
    size = n;
    minLineHeight = lineSpacing + n;
}

void CTextSource::SetText(const char* text) {
    start = text;
    cursor = text;
}

int CTextSource::GetPosition() const { return static_cast<int>(cursor - start); }

void CTextSource::SetPosition(int n) {
    if (!start) return;
    // A saved position beyond the text (a save made with another version of
    // the scenario) stops on the terminating 0 instead of outside the text.
    cursor = start + (n > 0 ? strnlen(start, static_cast<std::size_t>(n)) : 0);
}

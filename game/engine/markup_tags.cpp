#include "game/engine/markup_tags.h"

#include "frame/string_scanner.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the text at p begins with the form, letters in either case; stops
// at the first byte that differs, never past the text's end.
bool BeginsWith(const char* p, const char* form) {
    for (; *form != '\0'; ++form, ++p)
        if (*p == '\0' || CStringScanner::ToUpper(*p) != CStringScanner::ToUpper(*form)) return false;
    return true;
}

}  // namespace

const char* markup::FormOf(Tag tag) {
    for (const Form& form : kForms)
        if (form.tag == tag) return form.text;
    return "";
}

std::string markup::WordOf(const char* form) {
    if (form[0] != '<') return std::string();
    const char* p = form + 1;
    if (*p == '/') ++p;
    const char* begin = p;
    while (IsLetter(*p)) ++p;
    return std::string(begin, p);
}

bool markup::IsWord(std::string_view word) {
    if (word.empty()) return false;
    for (const Form& form : kForms) {
        const std::string known = WordOf(form.text);
        if (known.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < known.size() && same; ++i)
            same = CStringScanner::ToUpper(known[i]) == CStringScanner::ToUpper(word[i]);
        if (same) return true;
    }
    return false;
}

markup::Reading markup::ReadingAt(const char* p) {
    Reading reading;
    if (BeginsWith(p, kReadingEnd)) {
        // Empty: the reading left for later draws no ruby.
        reading.end = p + std::char_traits<char>::length(kReadingEnd);
        return reading;
    }
    if (*p == '\0' || *p == '<') {
        reading.leftOpen = true;
        reading.runsInto = reading.end = p;
        return reading;
    }
    reading.character = p;
    // A lead byte right before the text's end stands alone.
    const char* after = p + (CStringScanner::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0' ? 2 : 1);
    // No "<" is the trail byte of a character: looking at single bytes finds
    // the next tag.
    for (const char* q = after;; ++q) {
        if (BeginsWith(q, kReadingEnd)) {
            reading.moreCharacters = q != after;
            reading.end = q + std::char_traits<char>::length(kReadingEnd);
            return reading;
        }
        if (*q == '\0' || *q == '<') {
            reading.leftOpen = true;
            reading.runsInto = q;
            reading.end = after;
            return reading;
        }
    }
}

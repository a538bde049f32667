#include "game/engine/markup_tags.h"

#include "frame/string_scanner.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

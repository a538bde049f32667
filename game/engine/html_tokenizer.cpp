// The reading half of CHtmlText: GetToken and the tags it understands.
//
// Every tag test skips blanks (space, TAB, CR, LF) and compares the tag case
// for case-insensitively as a prefix; on a match the cursor moves past both,
// otherwise it stays. So blanks right before a tag go with it, while a blank
// before ordinary text is a character of its own. Every scan stops on the
// text's terminating 0.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/string_scanner.h"
#include "game/engine/html_text.h"
#include "game/engine/markup_tags.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipBlanks(const char*& p) {
    while (IsBlank(*p)) ++p;
}

// The tag test described above.
bool Match(const char*& p, const char* tag) {
    const char* q = p;
    SkipBlanks(q);
    for (; *tag != '\0'; ++tag, ++q) {
        if (*q == '\0' || CStringScanner::ToUpper(*q) != CStringScanner::ToUpper(*tag)) return false;
    }
    p = q;
    return true;
}

// Moves just past the next occurrence of the exact bytes; when there is none
// the cursor stops on the terminating 0 and the result is false. Each byte
// is looked at once on the way (the library's string search may first
// measure the whole rest of the page, as the sanitizers' checks of it do,
// which made reading a page of many tags take time growing with the square
// of its length).
bool SkipPast(const char*& p, const char* text) {
    const char first = text[0];
    for (; *p != '\0'; ++p) {
        if (*p != first) continue;
        std::size_t n = 1;
        while (text[n] != '\0' && p[n] == text[n]) ++n;
        if (text[n] == '\0') {
            p += n;
            return true;
        }
    }
    return false;
}

// After blanks and commas: an optional sign and decimal digits, wrapping as
// 32-bit arithmetic does. Without a digit the cursor stays after the blanks.
bool ReadNumber(const char*& p, int* value) {
    while (IsBlank(*p) || *p == ',') ++p;
    const char* q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    if (*q < '0' || *q > '9') return false;
    std::uint32_t v = 0;
    while (*q >= '0' && *q <= '9') v = v * 10u + static_cast<std::uint32_t>(*q++ - '0');
    *value = static_cast<int>(negative ? 0u - v : v);
    p = q;
    return true;
}

// A number between double quotes, blanks allowed before the opening one.
bool ReadQuotedNumber(const char*& p, int* value) {
    SkipBlanks(p);
    if (*p != '"') return false;
    ++p;
    if (!ReadNumber(p, value) || *p != '"') return false;
    ++p;
    return true;
}

// The first form of the markup table at the cursor, the cursor moved past
// it; null, the cursor staying, when none is.
const markup::Form* MatchForm(const char*& p) {
    for (const markup::Form& form : markup::kForms)
        if (Match(p, form.text)) return &form;
    return nullptr;
}

// The ">" that closes a tag, blanks allowed before it.
bool ExpectClose(const char*& p) { return Match(p, ">"); }

// One Shift-JIS character: a byte, or a lead byte and its trail byte as
// lead + 256 x trail. A lead byte right before the terminating 0 is dropped
// (the cursor stops on the 0) and gives false, as does the end itself.
bool TakeCharacter(const char*& p, int* code) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0) return false;
    if (CStringScanner::IsLeadByte(c)) {
        const auto trail = static_cast<unsigned char>(p[1]);
        ++p;
        if (trail == 0) return false;
        ++p;
        *code = c | trail << 8;
        return true;
    }
    ++p;
    *code = c;
    return true;
}

// The size FONT size="n" gives over the base size, held to the largest size
// content may give (held says whether it was).
int FontSizeFor(int base, int n, bool& held) {
    const std::int64_t size = [&]() -> std::int64_t {
        switch (n) {
            case -4: return base / 4;
            case -3: return base / 3;
            case -2: return base / 2;
            case -1: return std::int64_t(base) * 2 / 3;
            case 0: return base;
            case 1: return std::int64_t(base) * 3 / 2;
            default: return std::int64_t(base) * n;
        }
    }();
    constexpr std::int64_t kLargest = CHtmlText::kLargestFontSize;
    held = size < -kLargest || size > kLargest;
    return static_cast<int>(std::clamp(size, -kLargest, kLargest));
}

const char* const kFaceNames[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

}  // namespace

int CHtmlText::GetToken(int* code, int rubyIndex) {
    if (hasPending_) {
        hasPending_ = false;
        *code = pendingCode_;
        return pendingResult_;
    }
    if (replaceCursor_ && NextReplacementCharacter(code)) return kCharacter;
    return ReadToken(code, rubyIndex);
}

bool CHtmlText::NextReplacementCharacter(int* code) {
    const char* p = replaceCursor_;
    replaceCursor_ = nullptr;
    // An empty string, or one ending in a lone lead byte, yields nothing more.
    if (!TakeCharacter(p, code)) return false;
    if (*p != '\0') replaceCursor_ = p;
    return true;
}

int CHtmlText::ReadToken(int* code, int rubyIndex) {
    CTextSource& s = working;
    if (!s.cursor) return kEndOfText;
    const char*& p = s.cursor;
    for (;;) {
        if (*p == '\0') return kEndOfText;
        // Every tag and entity starts with "<" or "&", blanks at most before
        // it: any other byte begins ordinary text, without the tag tests.
        if (*p != '<' && *p != '&' && !IsBlank(*p)) return TakeCharacter(p, code) ? kCharacter : kEndOfText;
        const markup::Form* form = MatchForm(p);
        if (!form) {
            if (collectCommands && Match(p, "<")) {
                commandTags.push_back(p);
                if (!SkipPast(p, ">")) return kEndOfText;
                continue;
            }
            // Ordinary text. Line ends in the source are not text.
            if (*p == '\n' || *p == '\r') {
                ++p;
                continue;
            }
            if (!TakeCharacter(p, code)) return kEndOfText;
            return kCharacter;
        }
        // The form's first byte, where the reading stays for the tags that
        // are named when the text ends at them.
        const char* const tag = p - std::strlen(form->text);
        switch (form->tag) {
            case markup::Tag::kLineBreak: return kLineBreak;
            case markup::Tag::kParagraphEnd: s.align = 0; return kLineBreak;
            case markup::Tag::kMessageEnd: return kEndOfMessage;
            case markup::Tag::kLessThan: return *code = '<', kCharacter;
            case markup::Tag::kGreaterThan: return *code = '>', kCharacter;
            case markup::Tag::kAmpersand: return *code = '&', kCharacter;
            case markup::Tag::kComment:
                if (!SkipPast(p, ">")) return kEndOfText;
                continue;
            case markup::Tag::kHead:
                // Without its end the text ends here: the reading stays on
                // the head's tag, so that the author is told which tag it was.
                if (!SkipPast(p, "</head>")) {
                    p = tag;
                    return kEndOfText;
                }
                continue;
            case markup::Tag::kHtml:
            case markup::Tag::kHtmlEnd:
            case markup::Tag::kBody:
            case markup::Tag::kBodyEnd:
            case markup::Tag::kParagraph:
            case markup::Tag::kEndif:
            case markup::Tag::kRuby:
            case markup::Tag::kRubyEnd: continue;
            case markup::Tag::kBold: s.bold = 1; continue;
            case markup::Tag::kBoldEnd: s.bold = 0; continue;
            case markup::Tag::kUnderline: s.underline = 1; continue;
            case markup::Tag::kUnderlineEnd: s.underline = 0; continue;
            case markup::Tag::kStrikeOut: s.strikeOut = 1; continue;
            case markup::Tag::kStrikeOutEnd: s.strikeOut = 0; continue;
            case markup::Tag::kItalic: s.italic = 1; continue;
            case markup::Tag::kItalicEnd: s.italic = 0; continue;
            case markup::Tag::kBottom: s.valign = 0; continue;
            case markup::Tag::kMiddle: s.valign = 1; continue;
            case markup::Tag::kTop: s.valign = 2; continue;
            case markup::Tag::kFont:
                s.faceStack.push_back(s.face);
                s.sizeStack.push_back(s.size);
                s.colorStack.push_back(static_cast<int>(s.color));
                if (const int r = ReadFontAttributes(p)) return r;
                continue;
            case markup::Tag::kFontEnd:
                if (!s.faceStack.empty() && !s.sizeStack.empty() && !s.colorStack.empty()) {
                    s.face = s.faceStack.back();
                    s.size = s.sizeStack.back();
                    s.color = static_cast<std::uint32_t>(s.colorStack.back());
                    s.faceStack.pop_back();
                    s.sizeStack.pop_back();
                    s.colorStack.pop_back();
                }
                continue;
            case markup::Tag::kParagraphAttributes:
                if (const int r = ReadParagraphAttributes(p)) return r;
                continue;
            case markup::Tag::kValueList:
                if (const int r = ReadValueList(p)) return r;
                continue;
            case markup::Tag::kIndentForBracket: {
                int n = 1;
                if (!ReadNumber(p, &n)) n = 1;
                // The table has sixteen entries; a count below -16 names none.
                if (n < -16) return kEndOfText;
                if (n < 0) n = indentTable[static_cast<std::size_t>(-n - 1)];
                bracketIndent = n;
                if (!ExpectClose(p)) return kEndOfText;
                continue;
            }
            case markup::Tag::kGaiji: {
                int n = 0;
                if (!ReadNumber(p, &n) || n < 0 || !ExpectClose(p)) return kEndOfText;
                *code = -1 - n;
                return kCharacter;
            }
            case markup::Tag::kReplaceString: {
                int n = 0;
                if (!ReadNumber(p, &n)) return kEndOfText;
                // A text object without a list (the engine's message text has
                // none) reads the tag as a syntax error, like a number past
                // the list, instead of ending the game.
                if (!replaceList) return kEndOfText;
                const std::vector<std::string>& strings = *replaceList;
                if (n < 0 || static_cast<std::size_t>(n) >= strings.size() || !ExpectClose(p)) return kEndOfText;
                replaceCursor_ = strings[static_cast<std::size_t>(n)].c_str();
                if (NextReplacementCharacter(code)) return kCharacter;
                continue;
            }
            case markup::Tag::kSelect:
                if (const int r = MarkSelect(p, 0)) return r;
                continue;
            case markup::Tag::kSelectEnd:
                if (const int r = MarkSelect(p, 1)) return r;
                continue;
            case markup::Tag::kIf: {
                int n = 0;
                if (!ReadNumber(p, &n) || n < 0 || !ExpectClose(p)) return kEndOfText;
                if (condition && condition->IsTrue(n) == 0) {
                    if (const int r = SkipFalseBranch(p, true)) {
                        p = tag;
                        return r;
                    }
                }
                continue;
            }
            case markup::Tag::kElse:
                // Without its "<endif>" the reading stays on the tag whose
                // skipping found none, so that the author is told which it
                // was.
                if (const int r = SkipFalseBranch(p, false)) {
                    p = tag;
                    return r;
                }
                continue;
            case markup::Tag::kReading:
                if (const int r = ReadRuby(p, rubyIndex)) return r;
                continue;
        }
    }
}

int CHtmlText::ReadFontAttributes(const char*& p) {
    CTextSource& s = working;
    for (;;) {
        SkipBlanks(p);
        if (*p == '\0') return kEndOfText;
        if (Match(p, "size=")) {
            const char* at = p;
            int n = 0;
            if (!ReadQuotedNumber(p, &n)) return kEndOfText;
            bool held = false;
            s.size = FontSizeFor(s.baseSize, n, held);
            if (held) heldFontSizes.push_back(at);
        } else if (Match(p, "color=")) {
            char* q = const_cast<char*>(p);  // the scanner only reads
            std::uint32_t color = 0;
            const int r = CStringScanner::GetColor(&q, color);
            p = q;
            if (r != 0) return kEndOfText;
            s.color = color;
        } else if (Match(p, "face=")) {
            SkipBlanks(p);
            if (*p != '"') return kEndOfText;
            ++p;
            if (*p == '"') {  // an empty name keeps the face
                ++p;
                continue;
            }
            int face = -1;
            for (int i = 0; i < 4 && face < 0; ++i) {
                const std::size_t length = std::strlen(kFaceNames[i]);
                if (std::strncmp(p, kFaceNames[i], length) == 0 && p[length] == '"') {
                    face = i;
                    p += length + 1;
                }
            }
            if (face < 0) return kEndOfText;
            s.face = face;
        } else if (Match(p, ">")) {
            return 0;
        } else {
            // An attribute this text does not know: the tag is malformed.
            return kEndOfText;
        }
    }
}

int CHtmlText::ReadParagraphAttributes(const char*& p) {
    static const char* const kAligns[] = {"align=\"left", "align=\"center", "align=\"right"};
    for (;;) {
        int align = -1;
        for (int i = 0; i < 3 && align < 0; ++i)
            if (Match(p, kAligns[i])) align = i;
        if (align < 0) break;
        if (*p != '"') return kEndOfText;
        ++p;
        working.align = align;
    }
    return ExpectClose(p) ? 0 : kEndOfText;
}

int CHtmlText::ReadValueList(const char*& p) {
    SkipBlanks(p);
    if (*p != '"') return kEndOfText;
    ++p;
    int k = 0;
    // There are sixteen lists; another number is a malformed tag.
    if (!ReadNumber(p, &k) || k < 0 || k >= static_cast<int>(valueLists.size())) return kEndOfText;
    std::vector<int> values;
    for (;;) {
        while (IsBlank(*p) || *p == ',') ++p;
        if (*p == '"') {
            ++p;
            break;
        }
        int v = 0;
        if (!ReadNumber(p, &v)) return kEndOfText;
        values.push_back(v);
    }
    valueLists[static_cast<std::size_t>(k)] = std::move(values);
    return ExpectClose(p) ? 0 : kEndOfText;
}

int CHtmlText::MarkSelect(const char*& p, int side) {
    int n = 0;
    if (!ReadNumber(p, &n) || n < 0 || n > kMaxSelect) return kEndOfText;
    const std::size_t entry = 2 * static_cast<std::size_t>(n) + static_cast<std::size_t>(side);
    if (selectRanges.size() < entry + 1) selectRanges.resize(entry + 1, -1);
    if (selectRanges[entry] == -1) selectRanges[entry] = static_cast<int>(glyphBoxes.size());
    return ExpectClose(p) ? 0 : kEndOfText;
}

int CHtmlText::SkipFalseBranch(const char*& p, bool stopAtElse) {
    const char* const ifForm = markup::FormOf(markup::Tag::kIf);
    const char* const elseForm = markup::FormOf(markup::Tag::kElse);
    const char* const endifForm = markup::FormOf(markup::Tag::kEndif);
    int depth = 0;
    for (;;) {
        if (*p == '\0') return kUnclosedIf;
        if (Match(p, ifForm)) {
            ++depth;
        } else if (stopAtElse && depth == 0 && Match(p, elseForm)) {
            return 0;
        } else if (Match(p, endifForm)) {
            if (--depth < 0) return 0;
        } else {
            ++p;
        }
    }
}

int CHtmlText::ReadRuby(const char*& p, int rubyIndex) {
    const char* const form = markup::FormOf(markup::Tag::kReading);
    do {
        // The "<rb" just read.
        const char* tag = p - std::strlen(form);
        int x = 0;
        if (!ReadNumber(p, &x)) x = 0;
        if (!ExpectClose(p)) return kEndOfText;
        // An empty reading draws no ruby, and one left open takes no text
        // after its character: the checks at the scenario's start say it.
        const markup::Reading reading = markup::ReadingAt(p);
        if (reading.character) {
            const char* at = reading.character;
            int c = 0;
            if (!TakeCharacter(at, &c)) {
                p = at;
                return kEndOfText;
            }
            if (rubyIndex != -1) {
                RubyEntry entry;
                entry.glyphIndex = rubyIndex;
                entry.xOffset = x;
                entry.code = c;
                entry.tag = tag;
                // A ruby is one character: what follows it up to "</rb>" is
                // skipped.
                entry.moreCharacters = reading.moreCharacters;
                rubyEntries.push_back(entry);
            }
        }
        p = reading.end;
    } while (Match(p, form));
    return 0;
}

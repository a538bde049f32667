/*
 * Reads words, numbers, colours and CSV fields from zero-terminated text through a cursor that the
 * caller owns and passes to each call. What a call consumes is gone for the next one, so the order
 * of calls is the grammar. The number and colour readers skip blanks first and return nonzero on
 * failure, often with the cursor already moved. The last functions work on whole strings instead:
 * integer conversion and a replacement that respects double-byte characters.
 */
#include "frame/string_scanner.h"

#include <cstring>
#include <vector>

namespace {

// A null cursor, a null text and an exhausted text all count as ended, so callers may dereference
// once this is false.
bool Ended(char** cursor) { return !cursor || !*cursor || **cursor == '\0'; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for the terminating zero too, which is what stops GetColor's digit loop at the end of
// the text.
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    c = CStringScanner::ToUpper(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an optional sign and decimal digits at p, wrapping modulo 2^32.
// Returns whether a digit was read; p stops on the first non-digit.
bool ReadDecimal(char*& p, int& value) {
    // The sign stays consumed when no digit follows: "-x" gives false, value 0 and p on the x.
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) {
        value = 0;
        return false;
    }
    // Unsigned, because signed overflow would be undefined; "4294967295" comes out as -1.
    std::uint32_t v = 0;
    while (IsDigit(*p)) v = v * 10u + static_cast<std::uint32_t>(*p++ - '0');
    value = static_cast<int>(negative ? 0u - v : v);
    return true;
}

// The text from p up to the first byte for which stop is true, or the end.
template <class Stop>
std::string TakeUntil(char** cursor, Stop stop) {
    if (Ended(cursor)) return std::string();
    char* begin = *cursor;
    char* p = begin;
    while (*p != '\0' && !stop(*p)) ++p;
    *cursor = p;
    // The stop byte is left unread; callers that want it gone step over it themselves.
    return std::string(begin, p);
}

}  // namespace

int CStringScanner::SkipSpace(char** cursor) {
    if (Ended(cursor)) return 1;
    while (IsBlank(**cursor)) ++*cursor;
    return **cursor == '\0' ? 1 : 0;
}

int CStringScanner::SkipSpaceAndComma(char** cursor) {
    if (Ended(cursor)) return 1;
    while (IsBlank(**cursor) || **cursor == ',') ++*cursor;
    return **cursor == '\0' ? 1 : 0;
}

// The cursor ends just behind the pattern, or at the end of the text with result 1 when the
// pattern does not occur.
int CStringScanner::SkipTo(char** cursor, const char* pattern) {
    if (Ended(cursor) || !pattern) return 1;
    char* found = std::strstr(*cursor, pattern);
    if (!found) {
        *cursor += std::strlen(*cursor);
        return 1;
    }
    *cursor = found + std::strlen(pattern);
    return 0;
}

// Without the pattern the rest of the text is consumed, yet out keeps its old content.
int CStringScanner::GetStrTo(char** cursor, const char* pattern, std::string& out) {
    if (Ended(cursor) || !pattern) return 1;
    char* found = std::strstr(*cursor, pattern);
    if (!found) {
        *cursor += std::strlen(*cursor);
        return 1;
    }
    out.assign(*cursor, found);
    *cursor = found + std::strlen(pattern);
    return 0;
}

// The cursor passes the pattern even when the text is cut. With size 4, "abcdef" is stored as
// "abc" plus the zero byte and the result is 2; when the pattern is missing the buffer is not
// touched.
int CStringScanner::GetStrTo(char** cursor, const char* pattern, char* buffer, std::size_t size) {
    std::string text;
    if (GetStrTo(cursor, pattern, text) != 0) return 1;
    if (!buffer || size == 0) return 2;
    const bool fits = text.size() < size;
    const std::size_t length = fits ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return fits ? 0 : 2;
}

std::string CStringScanner::GetStrToChar(char** cursor, char c) {
    return TakeUntil(cursor, [c](char x) { return x == c; });
}

std::string CStringScanner::GetWord(char** cursor) {
    return TakeUntil(cursor, [](char x) { return x == ' ' || x == '\t' || x == '\n'; });
}

std::string CStringScanner::GetStrToTab(char** cursor) {
    return TakeUntil(cursor, [](char x) { return x == '\t' || x == '\n'; });
}

std::string CStringScanner::GetString(char** cursor) {
    if (SkipSpace(cursor) != 0) return std::string();
    if (**cursor != '"') return GetWord(cursor);
    ++*cursor;
    std::string text = GetStrToChar(cursor, '"');
    // An unclosed quote leaves the cursor on the terminating zero, which must not be stepped over.
    if (**cursor == '"') ++*cursor;
    return text;
}

std::string CStringScanner::GetCsvString(char** cursor) {
    std::string text = GetStrToChar(cursor, ',');
    // The cursor already stands on the comma or at the end, so this drops just that separator.
    // "a,,b" yields "a", an empty string, then "b".
    SkipTo(cursor, ",");
    return text;
}

// At the end of the text the result is -1 and value is untouched; without a digit it is 1 and
// value becomes 0.
int CStringScanner::GetNum(char** cursor, int& value) {
    if (SkipSpace(cursor) != 0) return -1;
    return ReadDecimal(*cursor, value) ? 0 : 1;
}

int CStringScanner::GetQuotedNum(char** cursor, int& value) {
    if (SkipSpace(cursor) != 0) return -1;
    if (**cursor != '"') return 3;
    ++*cursor;
    if (!ReadDecimal(*cursor, value)) return 1;
    if (**cursor != '"') return 3;
    ++*cursor;
    return 0;
}

int CStringScanner::GetColor(char** cursor, std::uint32_t& value) {
    if (SkipSpace(cursor) != 0) return -1;
    char*& p = *cursor;
    if (*p != '"') return 3;
    ++p;
    if (*p != '#') return 3;
    ++p;
    if (HexDigit(*p) < 0) return 1;
    // The digit count is free: fewer than six fill from the right, so "#F80" is read as 0x000F80,
    // and of a longer run the last six count. For "#FF8000" the result is 0x0080FF.
    std::uint32_t v = 0;
    for (int d; (d = HexDigit(*p)) >= 0; ++p) v = (v << 4) | static_cast<std::uint32_t>(d);
    if (*p != '"') return 3;
    ++p;
    // "#RRGGBB" to a colour value with red in the low byte.
    value = ((v >> 16) & 0xFF) + ((v & 0xFF) << 16) + (v & 0xFF00);
    return 0;
}

int CStringScanner::GetNumFromCsv(char** cursor, int& value, bool fields) {
    if (!fields) {
        // Runs of commas and blanks collapse here, so empty fields vanish: ",,5" gives 5 at once.
        if (SkipSpaceAndComma(cursor) != 0) return 1;
        return GetNum(cursor, value) != 0 ? 2 : 0;
    }
    // Must come before GetNum, whose blank skipping would swallow a tab and lose the empty field.
    // Here ",,5" gives 0, 0 and 5 over three calls.
    if (!Ended(cursor) && (**cursor == ',' || **cursor == '\t')) {
        ++*cursor;
        value = 0;
        return 0;
    }
    const int result = GetNum(cursor, value);
    if (!Ended(cursor) && (**cursor == ',' || **cursor == '\t')) ++*cursor;
    return result != 0 ? 2 : 0;
}

// The cursor moves only on a full match, so keywords can be tried in turn at one place. It is a
// prefix test: "END" also matches "ENDING" and leaves "ING".
bool CStringScanner::IsMatch(char** cursor, const char* keyword) {
    if (!keyword || !cursor || !*cursor) return false;
    char* p = *cursor;
    while (IsBlank(*p)) ++p;
    for (; *keyword != '\0'; ++keyword, ++p) {
        if (*p == '\0' || ToUpper(*p) != ToUpper(*keyword)) return false;
    }
    *cursor = p;
    return true;
}

// Takes no leading blank or plus sign, and ignores what follows the digits: "12px" gives 12.
int CStringScanner::StrToLongLong(const std::string& text, std::int64_t& value) {
    value = 0;
    const char* p = text.c_str();
    const bool negative = *p == '-';
    if (negative) ++p;
    if (!IsDigit(*p)) return 1;
    std::uint64_t v = 0;
    while (IsDigit(*p)) v = v * 10u + static_cast<std::uint64_t>(*p++ - '0');
    value = static_cast<std::int64_t>(negative ? 0u - v : v);
    return 0;
}

void CStringScanner::Int64ToString(std::string& out, std::int64_t value) {
    if (value == 0) {
        out = "0";
        return;
    }
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The longest result is 19 digits and a sign. Digits are filled from the back, since the
    // remainders come lowest first.
    char digits[24];
    char* p = digits + sizeof digits;
    while (magnitude != 0) {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (value < 0) *--p = '-';
    out.assign(p, digits + sizeof digits);
}

namespace {

// Whether from occurs at text[at]. Without case sensitivity ASCII letters
// compare upper-cased, and a double-byte character of the text must be equal
// byte for byte, its second byte included.
bool MatchesAt(const std::string& text, std::size_t at, const std::string& from, bool caseSensitive) {
    // Callers keep at below text.size(), so the subtraction cannot wrap; past this test every
    // index up to from.size() is within text.
    if (text.size() - at < from.size()) return false;
    if (caseSensitive) return text.compare(at, from.size(), from) == 0;
    for (std::size_t j = 0; j < from.size();) {
        const char t = text[at + j];
        if (CStringScanner::IsLeadByte(static_cast<unsigned char>(t))) {
            // A pattern that ends after a lead byte never matches half a character; the length
            // test also guards both second-byte reads.
            if (j + 1 >= from.size() || t != from[j] || text[at + j + 1] != from[j + 1]) return false;
            j += 2;
            continue;
        }
        if (CStringScanner::ToUpper(t) != CStringScanner::ToUpper(from[j])) return false;
        ++j;
    }
    return true;
}

}  // namespace

void CStringScanner::Replace(std::string& text, const std::string& from, const std::string& to, bool caseSensitive) {
    if (text.empty() || from.empty()) return;
    std::vector<std::size_t> matches;
    // Matches are collected left to right without overlap, so "aa" is found once in "aaa", and
    // inserted text is never searched again.
    for (std::size_t at = 0; at < text.size();) {
        if (MatchesAt(text, at, from, caseSensitive)) {
            matches.push_back(at);
            at += from.size();
        } else {
            // Steps over a double-byte character whole, so no match can begin at its second byte.
            at += (IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
        }
    }
    if (matches.empty()) return;
    std::string result;
    result.reserve(text.size() + matches.size() * to.size());
    std::size_t copied = 0;
    for (std::size_t at : matches) {
        result.append(text, copied, at - copied);
        result += to;
        copied = at + from.size();
    }
    result.append(text, copied, std::string::npos);
    text = std::move(result);
}

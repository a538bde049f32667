#pragma once
// CStringScanner: the small parsers that configuration readers, tables, lists
// and scripts are built from. Each works in place through a cursor (a pointer
// to a pointer into a 0-terminated Shift-JIS text), produces a value and moves
// the cursor past what it consumed, never past the terminating 0. A null
// cursor, or a cursor to a null text, reads as a text that has ended.
//
// All delimiters the cursor operations look for are below 0x40 and so never
// the second byte of a double-byte character; Replace steps over double-byte
// characters. The lead-byte test is the fixed code page 932 rule and case
// mapping touches ASCII letters only, whatever the host locale says.
//
// Decimal numbers wrap: digits are accumulated modulo 2^32 (GetNum) or 2^64
// (StrToLongLong), as two's complement arithmetic would, so an overlong number
// gives a defined value instead of undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <string>

class CStringScanner {
public:
    // Code page 932: 0x81-0x9F and 0xE0-0xFC begin a double-byte character.
    static bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
    static char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

    // Moves past space, TAB, CR and LF; 1 when the text has ended, else 0.
    static int SkipSpace(char** cursor);
    // As SkipSpace, also past ",".
    static int SkipSpaceAndComma(char** cursor);
    // Moves just past the next occurrence of pattern: 0; 1 when there is
    // none (the cursor stands on the terminating 0) or the text has ended.
    static int SkipTo(char** cursor, const char* pattern);
    // Copies the text before the next occurrence of pattern into buffer (size
    // bytes, the terminating 0 included) and moves past the pattern. 0 done;
    // 1 no pattern (cursor at the end, buffer untouched); 2 the text did not
    // fit: buffer holds its first size - 1 bytes, the cursor is still past
    // the pattern.
    static int GetStrTo(char** cursor, const char* pattern, char* buffer, std::size_t size);
    template <std::size_t N>
    static int GetStrTo(char** cursor, const char* pattern, char (&buffer)[N]) {
        return GetStrTo(cursor, pattern, buffer, N);
    }
    // The same into a string, which always fits: 0 or 1.
    static int GetStrTo(char** cursor, const char* pattern, std::string& out);
    // The text up to c or the end; the cursor stops on c.
    static std::string GetStrToChar(char** cursor, char c);
    // The text up to a space, TAB, LF or the end, without skipping blanks
    // first; the cursor stops on that character.
    static std::string GetWord(char** cursor);
    // The text up to a TAB, LF or the end; the cursor stops on it.
    static std::string GetStrToTab(char** cursor);
    // After SkipSpace: a double-quoted text (quotes consumed, or up to the
    // end when unclosed), else a word as GetWord reads it.
    static std::string GetString(char** cursor);
    // The text up to the next ","; the cursor moves past the comma.
    static std::string GetCsvString(char** cursor);
    // After SkipSpace: optional sign and decimal digits. -1 the text has
    // ended (value untouched); 1 no digit (value 0); 0 read.
    static int GetNum(char** cursor, int& value);
    // After SkipSpace: a double quote, sign, digits, a double quote. -1 end;
    // 3 no opening quote (cursor on what was found) or no closing quote
    // (cursor just after the number); 1 no digit; 0 read (cursor past the
    // closing quote).
    static int GetQuotedNum(char** cursor, int& value);
    // After SkipSpace: '"#' hexadecimal digits '"', as a colour value with red
    // in the low byte ("#FF8000" gives 0x0080FF). -1 end; 3 a quote or "#"
    // missing; 1 no digit; 0 read. value is written only on 0.
    static int GetColor(char** cursor, std::uint32_t& value);
    // One number of a comma list. With fields, each column is one field and
    // may be empty: a "," or TAB at the cursor is an empty field (value 0,
    // cursor past it, 0); otherwise a number and one "," or TAB after it are
    // consumed. Without fields, blanks and commas are skipped first (1 at the
    // end of the text). 2 when no number could be read, 0 done.
    static int GetNumFromCsv(char** cursor, int& value, bool fields);
    // After blanks, whether the text begins with keyword, ASCII letters in
    // either case; a prefix test ("CASE" matches "CASEX"). On a match the
    // cursor moves past the matched text; otherwise it does not move. A null
    // keyword never matches.
    static bool IsMatch(char** cursor, const char* keyword);
    // Optional "-" and decimal digits up to the first non-digit ("+" is not
    // taken). 1 when no digit follows (value 0), else 0.
    static int StrToLongLong(const std::string& text, std::int64_t& value);
    static void Int64ToString(std::string& out, std::int64_t value);
    // Replaces every occurrence of from in text by to, left to right, never
    // overlapping and never rescanning the replacement. Matches start only on
    // character boundaries; without caseSensitive, ASCII letters match in
    // either case and double-byte characters must match exactly.
    static void Replace(std::string& text, const std::string& from, const std::string& to, bool caseSensitive);
};

#pragma once
// Every text the game reads is Shift-JIS. An editor on Linux saves UTF-8 by
// default, and such a file is read as Shift-JIS without complaint: broken
// characters, tags that show, a message "longer than the window". The readers
// of scenarios, lists and the layout ask this first and tell the author.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True for a text that begins with the UTF-8 byte-order mark: iconv takes
// the mark for a character that Shift-JIS has no form for, and a list reads
// it as text.
bool StartsWithByteOrderMark(const std::uint8_t* data, std::size_t size);

// True for a text saved as UTF-8: its bytes above 0x7F all form UTF-8
// sequences and there is at least one, the byte-order mark among them
// (Shift-JIS text never passes: its common lead bytes 0x81..0x9F and its
// half-width katakana are continuation bytes that UTF-8 never starts with).
bool SavedAsUtf8(const std::uint8_t* data, std::size_t size);

// True for a Shift-JIS text with the UTF-8 byte-order mark in front (an
// editor that adds the mark to whatever it saves): the rest holds bytes that
// are no UTF-8. Removing the mark is all it needs; iconv -f UTF-8 fails on it.
bool MarkBeforeShiftJis(const std::uint8_t* data, std::size_t size);

// The message for a file saved as UTF-8: its name, that it is UTF-8, the
// rule it breaks ("scenarios are Shift-JIS") and how to convert it; for a
// file that begins with the byte-order mark, how to remove the mark first,
// as the conversion stops at it. `onDisk` is the file as the commands must
// name it, where it is spelled otherwise than `file` (found by case).
std::string SavedAsUtf8Message(const std::string& file, const char* rule, bool byteOrderMark,
                               const std::string& onDisk = std::string());

// The message for a Shift-JIS file behind the byte-order mark: remove the
// mark, convert nothing.
std::string MarkBeforeShiftJisMessage(const std::string& file, const char* rule,
                                      const std::string& onDisk = std::string());

// Which of the two messages above a text read as `file` (the file `onDisk`)
// gets; empty for a text that needs neither.
std::string EncodingNote(const std::string& file, const char* rule, const std::uint8_t* data, std::size_t size,
                         const std::string& onDisk = std::string());

// The encoding, as iconv names it, of a text saved as UTF-16: "UTF-16" for
// one that begins with a byte-order mark (either order; iconv takes the
// mark and drops it), "UTF-16LE" or "UTF-16BE" for one without, told by
// where the NUL bytes of its ASCII characters stand. Empty for any other
// text: a Shift-JIS one never begins with a mark (0xFE and 0xFF begin no
// character) and holds no NUL byte.
std::string Utf16Encoding(const std::uint8_t* data, std::size_t size);

// Why such a text cannot be read: the encoding, the rule it breaks
// ("scenarios are Shift-JIS") and how to convert it.
std::string SavedAsUtf16Reason(const std::string& encoding, const char* rule);

// Why the bytes cannot be a Shift-JIS text ("a NUL byte on line 3", "byte
// 0xFF on line 7 begins no Shift-JIS character"): a NUL byte, a byte no
// character begins with (0x80, 0xA0, 0xFD to 0xFF), or a lead byte whose
// second byte cannot follow it. Empty when they can be.
std::string WhyNotShiftJis(const std::uint8_t* data, std::size_t size);

// A character of a Shift-JIS text written in the text as its four UTF-8
// bytes (an emoji, a rare kanji past the first 65,536 code points):
// Shift-JIS has no form for any of them, and the four bytes read as two
// other Shift-JIS characters.
struct Utf8Character {
    std::size_t offset = 0;  // of its first byte
    std::size_t line = 1;    // counted at LF, from 1
    std::uint32_t codePoint = 0;
};

// Every such character, in the order of the text, read as the Shift-JIS
// reader walks it (a four-byte sequence starts where a character begins).
std::vector<Utf8Character> FindFourByteUtf8(const std::uint8_t* data, std::size_t size);

// The message for such a character of a file: the file and its line, its
// bytes and code point, what becomes of it and what to do.
std::string FourByteUtf8Message(const std::string& file, const std::uint8_t* data, const Utf8Character& c);

// True when a line of the text ends in LF alone: every reader ends a line
// only at CR LF, so that line runs on into the next.
bool HasLfLineEnds(const std::uint8_t* data, std::size_t size);

// The message for such a file: its name, what became of its lines (`effect`,
// "the list reads as one line") and how to convert it.
std::string LfLineEndsMessage(const std::string& file, const char* effect);

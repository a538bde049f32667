/*
 * Examines raw bytes to tell UTF-8, UTF-16 and Shift-JIS apart, and words the messages that tell
 * an author how to convert a file. The tests keep no state and treat a null pointer as a text with
 * nothing to report. EncodingNote joins the UTF-8 tests to their messages; for the other findings
 * the caller passes a test's result to the matching message function. FourByteUtf8Message depends
 * on a record that FindFourByteUtf8 made from the same bytes.
 */
#include "frame/text_encoding.h"

#include <algorithm>

namespace {

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence a byte begins, 0 when no sequence begins
// with it (a continuation byte, an overlong lead 0xC0/0xC1, or 0xF5 and up).
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The gap at 0x7F and the lower bound 0x40 mean that NUL, CR, LF and blanks can never be a second
// byte.
bool IsTrailByte(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string Hex(std::uint8_t b) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 0xF];
}

}  // namespace

bool StartsWithByteOrderMark(const std::uint8_t* data, std::size_t size) {
    return data && size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

bool SavedAsUtf8(const std::uint8_t* data, std::size_t size) {
    if (!data) return false;
    // The mark is a sequence like any other: a mark before ASCII is UTF-8,
    // and a mark before Shift-JIS is not.
    std::size_t sequences = 0;
    for (std::size_t i = 0; i < size;) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(data[i]);
        // The remaining size is compared before the continuation bytes are read, so a sequence cut
        // off by the end of the text counts as no UTF-8 and nothing past the end is touched.
        if (length == 0 || size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k)
            if (!IsContinuation(data[i + k])) return false;
        ++sequences;
        i += length;
    }
    // Pure ASCII has the same bytes in both encodings, so it needs no conversion and gives false.
    return sequences > 0;
}

bool MarkBeforeShiftJis(const std::uint8_t* data, std::size_t size) {
    // The mark is itself a valid sequence, so the failure must come from a later byte. In EF BB BF
    // 82 A0, 0x82 can start no sequence, which gives true. The rest is not checked to be valid
    // Shift-JIS.
    return StartsWithByteOrderMark(data, size) && !SavedAsUtf8(data, size);
}

namespace {

// The command that removes the mark from the file.
std::string RemoveMark(const std::string& file) { return "sed -i '1s/^\\xEF\\xBB\\xBF//' " + file; }

}  // namespace

std::string SavedAsUtf8Message(const std::string& file, const char* rule, bool byteOrderMark,
                               const std::string& onDisk) {
    // The commands use the name on disk, while the text shows both names only when they differ.
    const std::string disk = onDisk.empty() ? file : onDisk;
    const std::string named = disk == file ? file : file + " (the file " + disk + ")";
    const std::string convert = "convert it with iconv -f UTF-8 -t CP932 (lines end in CR LF)";
    if (!byteOrderMark) return named + ": saved as UTF-8; " + rule + ": " + convert;
    return named + ": saved as UTF-8; " + rule + ": remove the byte-order mark it begins with, at which iconv stops (" +
           RemoveMark(disk) + "), then " + convert;
}

std::string MarkBeforeShiftJisMessage(const std::string& file, const char* rule, const std::string& onDisk) {
    const std::string disk = onDisk.empty() ? file : onDisk;
    const std::string named = disk == file ? file : file + " (the file " + disk + ")";
    return named + ": begins with the UTF-8 byte-order mark, but the rest is Shift-JIS already (" + rule +
           "): remove the mark alone (" + RemoveMark(disk) +
           ") and convert nothing: iconv -f UTF-8 stops at its first Shift-JIS character";
}

std::string EncodingNote(const std::string& file, const char* rule, const std::uint8_t* data, std::size_t size,
                         const std::string& onDisk) {
    // The two tests exclude each other, because the second requires the first to fail.
    if (SavedAsUtf8(data, size)) return SavedAsUtf8Message(file, rule, StartsWithByteOrderMark(data, size), onDisk);
    if (MarkBeforeShiftJis(data, size)) return MarkBeforeShiftJisMessage(file, rule, onDisk);
    return std::string();
}

std::string WhyNotShiftJis(const std::uint8_t* data, std::size_t size) {
    std::size_t line = 1;
    for (std::size_t i = 0; data && i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == '\n') ++line;
        if (b == 0) return "a NUL byte on line " + std::to_string(line);
        if (IsLeadByte(b)) {
            // The end is tested first, so data[i + 1] is read only when it exists. For 0x81
            // followed by 0x20 the message says that byte 0x20 cannot end the character.
            if (i + 1 == size || !IsTrailByte(data[i + 1]))
                return "byte " + Hex(b) + " on line " + std::to_string(line) + " begins a Shift-JIS character " +
                       (i + 1 == size ? "the text ends in" : "that byte " + Hex(data[i + 1]) + " cannot end");
            // Steps over the second byte, which may itself lie in the lead range and would
            // otherwise be taken for a new character. Bytes 0xA1 to 0xDF stand alone and pass.
            ++i;
        } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            return "byte " + Hex(b) + " on line " + std::to_string(line) + " begins no Shift-JIS character";
        }
    }
    return std::string();
}

std::string Utf16Encoding(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 2) return std::string();
    if ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)) return "UTF-16";
    // An ASCII character is a NUL byte and its own: after it in
    // little-endian order, before it in big-endian. A kanji's code may end
    // in 0x00 too (U+4E00), so the order is the one that more than twice as
    // many of the text's first characters take, and they must be a fair
    // share of them, as the tags and line ends of a scenario are: a
    // Shift-JIS text damaged by a NUL byte here and there is no UTF-16.
    constexpr std::size_t kLooked = 4096;
    // An odd last byte is left out, and at most 8192 bytes are examined.
    const std::size_t pairs = std::min(size / 2, kLooked);
    std::size_t little = 0, big = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::uint8_t first = data[2 * i], second = data[2 * i + 1];
        // "A" is 41 00 in little-endian order and counts here. A pair of two NUL bytes counts for
        // neither order.
        little += first != 0 && second == 0;
        big += first == 0 && second != 0;
    }
    const auto clear = [pairs](std::size_t more, std::size_t fewer) {
        // With 80 pairs at least 10 must point one way. 10 against 4 is clear, 10 against 5 is
        // not. Both orders can never be clear at once, so the sequence of the two calls below does
        // not matter.
        return more >= 2 && more * 8 >= pairs && more > 2 * fewer;
    };
    if (clear(little, big)) return "UTF-16LE";
    if (clear(big, little)) return "UTF-16BE";
    return std::string();
}

std::string SavedAsUtf16Reason(const std::string& encoding, const char* rule) {
    // Any name other than the two explicit orders is described as having a mark, so pass the
    // result of Utf16Encoding, and not when it is empty.
    const char* form = encoding == "UTF-16LE"   ? " (little-endian, without a byte-order mark)"
                       : encoding == "UTF-16BE" ? " (big-endian, without a byte-order mark)"
                                                : " (with a byte-order mark)";
    return std::string("it is saved as UTF-16") + form + ", and " + rule + ": convert it with iconv -f " + encoding +
           " -t CP932 (lines end in CR LF)";
}

std::vector<Utf8Character> FindFourByteUtf8(const std::uint8_t* data, std::size_t size) {
    std::vector<Utf8Character> found;
    std::size_t line = 1;
    for (std::size_t i = 0; data && i < size;) {
        const std::uint8_t b = data[i];
        if (b == '\n') ++line;
        if (SequenceLength(b) == 4 && size - i >= 4 && IsContinuation(data[i + 1]) && IsContinuation(data[i + 2]) &&
            IsContinuation(data[i + 3])) {
            // The lead byte gives 3 bits and each continuation byte 6: F0 9F 98 80 becomes 0x1F000
            // + 0x600 = 0x1F600.
            const std::uint32_t c = (std::uint32_t{b} & 0x07) << 18 | (std::uint32_t{data[i + 1]} & 0x3F) << 12 |
                                    (std::uint32_t{data[i + 2]} & 0x3F) << 6 | (std::uint32_t{data[i + 3]} & 0x3F);
            // Not an overlong form, and a code point there is.
            if (c >= 0x10000 && c <= 0x10FFFF) {
                found.push_back({i, line, c});
                i += 4;
                continue;
            }
        }
        // Moving by whole Shift-JIS characters keeps a second byte such as the 0xF0 in 82 F0 from
        // being taken for the start of a sequence.
        i += IsLeadByte(b) && i + 1 < size ? 2 : 1;
    }
    return found;
}

std::string FourByteUtf8Message(const std::string& file, const std::uint8_t* data, const Utf8Character& c) {
    const char* digits = "0123456789ABCDEF";
    std::string bytes;
    for (std::size_t k = 0; k < 4; ++k) {
        // Four bytes are read from the offset without a size check, so data must be the buffer in
        // which the character was found.
        const std::uint8_t b = data[c.offset + k];
        bytes += std::string(k ? " " : "") + digits[b >> 4] + digits[b & 0xF];
    }
    std::string code;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const std::uint32_t d = c.codePoint >> shift & 0xF;
        // Leading zeros are dropped, but the last four digits are always written: 0x1F600 skips
        // the digit at shift 20 and gives "1F600".
        if (d != 0 || !code.empty() || shift < 16) code += digits[d];
    }
    return file + ":" + std::to_string(c.line) + ": bytes " + bytes + " are U+" + code +
           " written in UTF-8, a character Shift-JIS has no form for: it shows as two other characters (leave it "
           "out, or show it in a picture)";
}

bool HasLfLineEnds(const std::uint8_t* data, std::size_t size) {
    // An LF at offset 0 has no CR before it and counts. Neither CR nor LF can be a second byte, so
    // plain byte comparison is enough for Shift-JIS.
    for (std::size_t i = 0; data && i < size; ++i)
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) return true;
    return false;
}

std::string LfLineEndsMessage(const std::string& file, const char* effect) {
    return file + ": its lines end in LF alone, and a line ends only at CR LF: " + effect +
           "; convert it with sed 's/$/\\r/' (or save it with CR LF line ends)";
}

#include "frame/text_encoding.h"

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
    if (StartsWithByteOrderMark(data, size)) return true;
    std::size_t sequences = 0;
    for (std::size_t i = 0; i < size;) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(data[i]);
        if (length == 0 || size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k)
            if (!IsContinuation(data[i + k])) return false;
        ++sequences;
        i += length;
    }
    return sequences > 0;
}

std::string SavedAsUtf8Message(const std::string& file, const char* rule, bool byteOrderMark) {
    const std::string convert = "convert it with iconv -f UTF-8 -t CP932 (lines end in CR LF)";
    if (!byteOrderMark) return file + ": saved as UTF-8; " + rule + ": " + convert;
    return file + ": saved as UTF-8; " + rule +
           ": remove the byte-order mark it begins with, at which iconv stops (sed -i '1s/^\\xEF\\xBB\\xBF//' " + file +
           "), then " + convert;
}

std::string WhyNotShiftJis(const std::uint8_t* data, std::size_t size) {
    std::size_t line = 1;
    for (std::size_t i = 0; data && i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == '\n') ++line;
        if (b == 0) return "a NUL byte on line " + std::to_string(line);
        if (IsLeadByte(b)) {
            if (i + 1 == size || !IsTrailByte(data[i + 1]))
                return "byte " + Hex(b) + " on line " + std::to_string(line) + " begins a Shift-JIS character " +
                       (i + 1 == size ? "the text ends in" : "that byte " + Hex(data[i + 1]) + " cannot end");
            ++i;
        } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
            return "byte " + Hex(b) + " on line " + std::to_string(line) + " begins no Shift-JIS character";
        }
    }
    return std::string();
}

std::vector<Utf8Character> FindFourByteUtf8(const std::uint8_t* data, std::size_t size) {
    std::vector<Utf8Character> found;
    std::size_t line = 1;
    for (std::size_t i = 0; data && i < size;) {
        const std::uint8_t b = data[i];
        if (b == '\n') ++line;
        if (SequenceLength(b) == 4 && size - i >= 4 && IsContinuation(data[i + 1]) && IsContinuation(data[i + 2]) &&
            IsContinuation(data[i + 3])) {
            const std::uint32_t c = (std::uint32_t{b} & 0x07) << 18 | (std::uint32_t{data[i + 1]} & 0x3F) << 12 |
                                    (std::uint32_t{data[i + 2]} & 0x3F) << 6 | (std::uint32_t{data[i + 3]} & 0x3F);
            // Not an overlong form, and a code point there is.
            if (c >= 0x10000 && c <= 0x10FFFF) {
                found.push_back({i, line, c});
                i += 4;
                continue;
            }
        }
        i += IsLeadByte(b) && i + 1 < size ? 2 : 1;
    }
    return found;
}

std::string FourByteUtf8Message(const std::string& file, const std::uint8_t* data, const Utf8Character& c) {
    const char* digits = "0123456789ABCDEF";
    std::string bytes;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t b = data[c.offset + k];
        bytes += std::string(k ? " " : "") + digits[b >> 4] + digits[b & 0xF];
    }
    std::string code;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const std::uint32_t d = c.codePoint >> shift & 0xF;
        if (d != 0 || !code.empty() || shift < 16) code += digits[d];
    }
    return file + ":" + std::to_string(c.line) + ": bytes " + bytes + " are U+" + code +
           " written in UTF-8, a character Shift-JIS has no form for: it shows as two other characters (leave it "
           "out, or show it in a picture)";
}

bool HasLfLineEnds(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; data && i < size; ++i)
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) return true;
    return false;
}

std::string LfLineEndsMessage(const std::string& file, const char* effect) {
    return file + ": its lines end in LF alone, and a line ends only at CR LF: " + effect +
           "; convert it with sed 's/$/\\r/' (or save it with CR LF line ends)";
}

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

}  // namespace

bool SavedAsUtf8(const std::uint8_t* data, std::size_t size) {
    if (!data) return false;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return true;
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

std::string SavedAsUtf8Message(const std::string& file, const char* rule) {
    return file + ": saved as UTF-8; " + rule + ": convert it with iconv -f UTF-8 -t CP932 (lines end in CR LF)";
}

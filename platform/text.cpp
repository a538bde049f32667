#include "platform/text.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

// One converter per direction and thread, opened when first used and kept:
// opening one loads its tables, which costs far more than converting the
// single character a glyph is measured or drawn with.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (IsOpen()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts with iconv; on an unconvertible sequence, skips `skip` input bytes
// (or one) and writes `replacement`.
std::string Convert(const Converter& converter, std::string_view in, std::string_view replacement, bool sjisInput) {
    std::string out;
    if (!converter.IsOpen()) return std::string(in);
    iconv_t cd = converter.Get();
    // A conversion cut short before leaves no shift state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL (truncated tail): drop one character's worth.
            size_t skip = 1;
            if (sjisInput) {
                const unsigned char c = static_cast<unsigned char>(*src);
                if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && srcLeft >= 2) skip = 2;
            } else {
                const unsigned char c = static_cast<unsigned char>(*src);
                skip = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                if (skip > srcLeft) skip = srcLeft;
            }
            src += skip;
            srcLeft -= skip;
            out.append(replacement);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    if (IsAscii(sjis)) return std::string(sjis);
    thread_local const Converter toUtf8("UTF-8", "CP932");
    return Convert(toUtf8, sjis, "\xEF\xBF\xBD", true);
}

std::string Utf8ToSjis(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    thread_local const Converter toSjis("CP932", "UTF-8");
    return Convert(toSjis, utf8, "?", false);
}

bool HasSjisForm(std::string_view utf8) { return IsAscii(utf8) || SjisToUtf8(Utf8ToSjis(utf8)) == utf8; }

}  // namespace platform

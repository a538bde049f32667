#pragma once
// Shift-JIS (code page 932) <-> UTF-8. The game keeps Shift-JIS bytes; only
// the platform layer converts, where a host name or a glyph needs Unicode.

#include <string>
#include <string_view>

namespace platform {

// Bytes that do not convert are kept as U+FFFD, so a message is never lost.
std::string SjisToUtf8(std::string_view sjis);
// Characters without a Shift-JIS form become '?'.
std::string Utf8ToSjis(std::string_view utf8);
// Whether the text comes back unchanged through Shift-JIS: a host name the
// game can spell, and so find again.
bool HasSjisForm(std::string_view utf8);

}  // namespace platform

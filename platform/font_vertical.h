#pragma once
// The vertical glyph forms of a FreeType face (font_vertical.cpp).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <unordered_map>

namespace platform {

// Glyph index -> its vertical form; empty when the face has none.
std::unordered_map<std::uint32_t, std::uint32_t> VerticalForms(FT_Face face);

}  // namespace platform

#pragma once
// FreeType and fontconfig, opened when a face is first looked for or drawn
// rather than with the program: with what they bring (expat, libpng, zlib,
// brotli) they are seven libraries to load and relocate before the first
// frame, which shows no text. The functions are typed from the libraries'
// own headers; the font code calls them as Fonts().Name(...).

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace platform::fonts {

#define MORVEL_FREETYPE_FUNCTIONS(X) \
    X(FT_Activate_Size) \
    X(FT_Done_Face) \
    X(FT_Done_Size) \
    X(FT_Get_Char_Index) \
    X(FT_Get_Sfnt_Table) \
    X(FT_Init_FreeType) \
    X(FT_Load_Glyph) \
    X(FT_Load_Sfnt_Table) \
    X(FT_New_Face) \
    X(FT_New_Size) \
    X(FT_Outline_EmboldenXY) \
    X(FT_Outline_Transform) \
    X(FT_Render_Glyph) \
    X(FT_Select_Charmap) \
    X(FT_Set_Char_Size)

#define MORVEL_FONTCONFIG_FUNCTIONS(X) \
    X(FcConfigSubstitute) \
    X(FcDefaultSubstitute) \
    X(FcFini) \
    X(FcFontMatch) \
    X(FcInit) \
    X(FcPatternAddBool) \
    X(FcPatternAddString) \
    X(FcPatternCreate) \
    X(FcPatternDestroy) \
    X(FcPatternGetInteger) \
    X(FcPatternGetString)

struct Library {
#define MORVEL_FONT_POINTER(name) decltype(&::name) name = nullptr;
    MORVEL_FREETYPE_FUNCTIONS(MORVEL_FONT_POINTER)
    MORVEL_FONTCONFIG_FUNCTIONS(MORVEL_FONT_POINTER)
#undef MORVEL_FONT_POINTER
};

// Opens both libraries on the first call, from any thread; null when one
// cannot be opened or lacks a function (the reason is reported once, and
// text then draws nothing).
const Library* Open();
// The libraries' functions; only after Open has succeeded.
const Library& Fonts();

}  // namespace platform::fonts

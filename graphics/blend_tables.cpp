#include "graphics/blend_tables.h"

#include "blend_tables_data.h"

std::uint8_t Rgb555ToPal8Table[32768];

// The arithmetic tables are read-only data made at build time by
// morvel-blend-tables (graphics/blend_tables_maker.cpp) and linked in here
// from its output: nothing is computed at start-up, and the pages of a table
// the game never reads (the 16-bit ones, under a 32-bit display) are never
// even loaded. Offsets and sizes follow the order the maker writes them in.
#define MORVEL_TABLE(name, offset, size) \
    ".globl " #name \
    "\n" \
    ".type " #name \
    ", @object\n" \
    ".size " #name ", " #size "\n" #name \
    ":\n" \
    ".incbin \"" MORVEL_BLEND_TABLES_FILE "\", " #offset ", " #size "\n"

asm(".pushsection .rodata.morvel_blend_tables, \"a\", @progbits\n"
    ".balign 64\n" MORVEL_TABLE(MulTable, 0, 65536) MORVEL_TABLE(InvMulTable, 65536, 65536)
        MORVEL_TABLE(DiffMulTable, 131072, 131072) MORVEL_TABLE(Level565Table, 262144, 2097152)
            MORVEL_TABLE(Level555Table, 2359296, 2097152) ".popsection\n");

static_assert(sizeof MulTable == 65536 && sizeof InvMulTable == 65536 && sizeof DiffMulTable == 131072 &&
              sizeof Level565Table == 2097152 && sizeof Level555Table == 2097152);
static_assert(MORVEL_BLEND_TABLES_SUM != 0);

#pragma once
// The run form of a keyed source: per row, the runs of pixels that are not
// the key, and a copy of those pixels packed one run after another, so that
// a keyed copy reads only the pixels that show, as one unbroken stream the
// processor fetches ahead of the copy (read in place, every run would begin
// and end on a part-used cache line, and the key areas between them break
// the stream). Made and kept by the descriptor's KeyRunSlot
// (graphics/key_run_slot.h), used by the keyed-copy kernels
// (key_copy_kernels.cpp) for unstretched blits.

#include <cstdint>
#include <vector>

#include "graphics/form_slot.h"

namespace blit {

// Columns [begin, end) of one row, none of them a key pixel; their pixels
// are the form's pixels from byte `at` on.
struct KeyRun {
    std::uint16_t begin, end;
    std::uint32_t at;
};

struct KeyRunForm {
    FormFingerprint made;                 // the pixels and key it describes
    std::vector<std::uint32_t> rowStart;  // height + 1: row r's runs are runs[rowStart[r], rowStart[r + 1])
    std::vector<KeyRun> runs;             // left to right within a row
    std::vector<std::uint8_t> pixels;     // every run's pixels as the source holds them, in run order
};

// The form of info's pixels with key (the compared part of the packed key).
// False, out unspecified, when the type has no keyed copy, the width does
// not fit a run, or the runs exceed maxRuns.
bool MakeKeyRunForm(const CSurfaceInfo& info, std::uint32_t key, std::size_t maxRuns, KeyRunForm* out);

// The most runs a form of info may have and still pay over the vector rows
// of the kernel path in use (which compare 32 bytes a block, in one register
// with AVX2 and in two with SSE2, and skip 64 key bytes at once): a run costs
// a call and a partial first and last block.
std::size_t KeyRunLimit(const CSurfaceInfo& info);

// The first row where form no longer describes info (its fingerprint, the
// runs, or the pixels copied), -1 when it does.
int FirstStaleRow(const KeyRunForm& form, const CSurfaceInfo& info);

}  // namespace blit

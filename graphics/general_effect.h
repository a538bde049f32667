#pragma once
// In-place effects on a rectangle of one surface; CSurfaceInfo::GeneralEffect
// is the entry (defined in general_effect.cpp).

#include <cstdint>

enum GeneralEffectOp : std::uint32_t {
    EffectOp_Fill = 0,      // the descriptor's fill colour; no parameter
    EffectOp_Fade = 1,      // towards black; a level byte (255 = unchanged)
    EffectOp_AddColor = 2,  // saturating; a u32 colour 0xAARRGGBB
    EffectOp_SubColor = 3,  // saturating at 0; a u32 colour
    EffectOp_Invert = 4,    // no parameter
    EffectOp_Mosaic = 5,    // an int32 block size, at least 1
};

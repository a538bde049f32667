#pragma once
// Blit shortcuts on planes as the scenes use them: an empty plane (a picture
// that failed to load) or an empty target draws nothing and is no error.

#include <cstdint>

#include "graphics/geometry.h"

class CPlane;

// Blends the source onto the destination with the whole picture weighted by
// level (0..255; values outside are held to the range).
void BltMode13(CPlane* destination, const CPlane& source, int x, int y, int level, const Size* size = nullptr,
               const Rect* sourceRect = nullptr, const Rect* clip = nullptr, std::uint32_t reserved = 0);
// Colour-key copy blended at a level (0..255; values outside are held).
void BltMode14(CPlane* destination, const CPlane& source, int x, int y, int level);
// Plain copy, and colour-key copy.
void BltMode0(CPlane* destination, const CPlane& source, int x, int y, const Size* size = nullptr,
              const Rect* sourceRect = nullptr);
void BltMode1(CPlane* destination, const CPlane& source, int x, int y);

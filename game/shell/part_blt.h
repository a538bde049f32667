#pragma once
// How parts put a picture on the target: pictures with an alpha type blend
// with their alpha (op 10), the others are copied with their colour key
// (op 1); a level below 255 blends the whole picture with that weight (op 13).

#include <cstdint>

#include "graphics/geometry.h"

class CSurface;

int BltAuto(CSurface* target, CSurface* source, int x, int y, const Size* size = nullptr,
            const Rect* sourceRect = nullptr, const Rect* clip = nullptr, std::uint32_t reserved = 0);
int BltMode10(CSurface* target, CSurface* source, int x, int y, const Size* size = nullptr,
              const Rect* sourceRect = nullptr, const Rect* clip = nullptr, std::uint32_t reserved = 0);
int BltLevel(CSurface* target, CSurface* source, int x, int y, std::uint32_t level, const Size* size = nullptr,
             const Rect* sourceRect = nullptr, const Rect* clip = nullptr, std::uint32_t reserved = 0);

#pragma once
// The (destination, source) pairs each blit operation serves, written out
// from the operation list rather than taken from the registry, so the tests
// check the registry against them.

#include <utility>
#include <vector>

#include "graphics/surface_type.h"

using TypePair = std::pair<SurfaceType, SurfaceType>;  // destination, source

inline std::vector<TypePair> CommonPairs() {
    return {{Rgb565, Rgb565},     {Rgb565, Argb565},    {Rgb555, Rgb555},   {Rgb555, Argb555},    {Rgb888, Rgb888},
            {Rgb888, Argb8888},   {Bgr888, Bgr888},     {Bgr888, Abgr8888}, {Xrgb8888, Xrgb8888}, {Xrgb8888, Argb8888},
            {Xbgr8888, Xbgr8888}, {Xbgr8888, Abgr8888}, {Argb565, Rgb565},  {Argb565, Argb565},   {Argb555, Rgb555},
            {Argb555, Argb555},   {Argb8888, Rgb888},   {Argb8888, Bgr888}, {Argb8888, Xrgb8888}, {Argb8888, Xbgr8888},
            {Argb8888, Argb8888}, {Abgr8888, Rgb888},   {Abgr8888, Bgr888}, {Abgr8888, Xrgb8888}, {Abgr8888, Xbgr8888},
            {Abgr8888, Abgr8888}};
}

inline std::vector<TypePair> CopyPairs() {
    std::vector<TypePair> pairs{{Pal8, Rgb555}};
    const SurfaceType all[] = {Rgb565,   Rgb555,  Rgb888,  Bgr888,   Xrgb8888,
                               Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888};
    for (SurfaceType d : {Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888})
        for (SurfaceType s : all) pairs.push_back({d, s});
    for (SurfaceType s : {Rgb565, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Argb565, s});
    for (SurfaceType s : {Rgb555, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Argb555, s});
    for (SurfaceType s : {Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888})
        pairs.push_back({Argb8888, s});
    for (SurfaceType s : {Bgr888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Abgr8888, s});
    return pairs;
}

inline std::vector<TypePair> SameFormatPairs() {
    std::vector<TypePair> pairs;
    for (SurfaceType t : {Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888})
        pairs.push_back({t, t});
    return pairs;
}

// Each format without alpha from its alpha counterpart, each alpha format
// from itself.
inline std::vector<TypePair> AlphaBlendPairs() {
    return {{Rgb565, Argb565},    {Rgb555, Argb555},  {Rgb888, Argb8888}, {Bgr888, Abgr8888},   {Xrgb8888, Argb8888},
            {Xbgr8888, Abgr8888}, {Argb565, Argb565}, {Argb555, Argb555}, {Argb8888, Argb8888}, {Abgr8888, Abgr8888}};
}

// Pairs of op; empty for operations whose kernels are not built yet.
inline std::vector<TypePair> ExpectedPairs(unsigned op) {
    switch (op) {
        case 0: return CopyPairs();
        case 1: return CommonPairs();
        case 2:
        case 3:
        case 6:
        case 7:
        case 13:
        case 14:
        case 16:
        case 17: return CommonPairs();
        // Rgb888 is served by ops 8 and 9 too: its arithmetic is Bgr888's.
        case 4:
        case 5:
        case 8:
        case 9: return SameFormatPairs();
        case 10:
        case 15: return AlphaBlendPairs();
        default: return {};
    }
}

#pragma once
// The (destination, source) pairs each blit operation serves, written out
// from the operation list rather than taken from the registry, so the tests
// check the registry against them.

#include <utility>
#include <vector>

#include "graphics/surface_type.h"

using TypePair = std::pair<SurfaceType, SurfaceType>;  // destination, source

inline std::vector<TypePair> CommonPairs() {
    return {{Rgb565, Rgb565},     {Rgb565, Argb565},     {Rgb555, Rgb555},     {Rgb555, Argb555},
            {Rgb888, Rgb888},     {Rgb888, Argb8888},    {Bgr888, Bgr888},     {Bgr888, Abgr8888},
            {Xrgb8888, Xrgb8888}, {Xrgb8888, Argb8888},  {Xbgr8888, Xbgr8888}, {Xbgr8888, Abgr8888},
            {Argb565, Rgb565},    {Argb565, Argb565},    {Argb555, Rgb555},    {Argb555, Argb555},
            {Argb8888, Rgb888},   {Argb8888, Bgr888},    {Argb8888, Xrgb8888}, {Argb8888, Xbgr8888},
            {Argb8888, Argb8888}, {Abgr8888, Rgb888},    {Abgr8888, Bgr888},   {Abgr8888, Xrgb8888},
            {Abgr8888, Xbgr8888}, {Abgr8888, Abgr8888}};
}

inline std::vector<TypePair> CopyPairs() {
    std::vector<TypePair> pairs{{Pal8, Rgb555}};
    const SurfaceType all[] = {Rgb565,   Rgb555,   Rgb888,  Bgr888,   Xrgb8888,
                               Xbgr8888, Argb565,  Argb555, Argb8888, Abgr8888};
    for (SurfaceType d : {Rgb565, Rgb555, Rgb888, Bgr888, Xrgb8888, Xbgr8888})
        for (SurfaceType s : all) pairs.push_back({d, s});
    for (SurfaceType s : {Rgb565, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Argb565, s});
    for (SurfaceType s : {Rgb555, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Argb555, s});
    for (SurfaceType s : {Rgb888, Bgr888, Xrgb8888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888})
        pairs.push_back({Argb8888, s});
    for (SurfaceType s : {Bgr888, Xbgr8888, Argb565, Argb555, Argb8888, Abgr8888}) pairs.push_back({Abgr8888, s});
    return pairs;
}

// Pairs of op; empty for operations whose kernels are not built yet.
inline std::vector<TypePair> ExpectedPairs(unsigned op) {
    switch (op) {
        case 0: return CopyPairs();
        case 1: return CommonPairs();
        default: return {};
    }
}

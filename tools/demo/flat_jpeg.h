#pragma once
// A baseline JPEG writer for pictures made of flat 8 x 8 blocks: each block
// keeps only its colour (the DC term), so the file is small and decodes
// exactly to the block colours (within the colour conversion's rounding).

#include <cstdint>
#include <functional>
#include <vector>

// width and height are multiples of 8; blockColour(bx, by) gives 0xRRGGBB of
// the block at block column bx, block row by.
std::vector<std::uint8_t> MakeFlatBlockJpeg(int width, int height,
                                            const std::function<std::uint32_t(int, int)>& blockColour);

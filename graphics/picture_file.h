#pragma once
// What the game holds a picture file to before it decodes it: a bound on its
// size, and a memory of the pictures whose files did not load, so that a
// picture asked for on every frame (a background on screen) is not read
// again on every frame.

#include <cstdint>
#include <string>

class CFile;

// The most bytes a picture file may have: 64 MB. The largest picture of a
// 640 x 480 game is a scroll or panorama of a few screens, and the formats
// the game reads hold a whole screen in at most 1.2 MB (BMP or VOZ of 32
// bits a pixel, uncompressed; JPEG and GIF far less): the bound holds 54
// such screens, or a 4096 x 4096 BMP of 24 bits (48 MB). A larger file is
// not read at all; reading one (a file of gigabytes under a picture's name)
// held the frame thread for seconds and the memory of its whole size.
inline constexpr std::uint64_t kMostPictureFileBytes = std::uint64_t(64) << 20;

// Why a picture file (or archive entry, `archive` naming the archive) of
// `size` bytes is not read: it is beyond the bound.
std::string PictureTooLargeReason(std::uint64_t size, const std::string& archive);

// Remembers that the picture's file did not load (`result`, the failed
// load's result): its bytes are no picture, are damaged, or are beyond the
// bound. `read`: the file as the failed load read it (`readResult`, its
// read's result). As FailedLoads::Remember: only where the name read once
// more after its places are stamped gives the same.
void RememberFailedPicture(const std::string& name, CFile& read, int readResult, int result);

// The result of the picture's last failed load while the places of its name
// are as they were before that read; 0 when it is not remembered or one of
// them changed, which forgets it. Any thread may ask.
int RecallFailedPicture(const std::string& name);

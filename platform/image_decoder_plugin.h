#pragma once
// Picture plug-ins: shared libraries of our own that decode a format the game
// does not know. A plug-in exports three C functions (below) and hands the
// picture back as a DIB in two blocks, its information header with colour
// table and its pixel rows, which the caller frees. This header is also what
// a plug-in is built against.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" {

// What GetPictureInfo reports; the third and fourth fields are the size.
struct PluginPictureInfo {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t xDensity;
    std::uint16_t yDensity;
    std::int16_t colorDepth;
    void* text;  // unused; null
};

// A block handed from a plug-in to its caller: allocated with std::malloc as
// sizeof(PluginBlock) + size bytes, the data following the header. The caller
// frees it with std::free (FreePluginBlock).
struct PluginBlock {
    std::size_t size;
};

inline std::uint8_t* PluginBlockData(PluginBlock* block) { return reinterpret_cast<std::uint8_t*>(block + 1); }

// The flag of a call on data in memory.
inline constexpr unsigned kPluginFromMemory = 1;

// Non-zero when the plug-in reads the picture whose first 2,048 bytes are at
// `head` (the file name is not given: null).
typedef int (*PluginIsSupported)(const char* fileName, const void* head);
// 0 with the picture's size in `info`.
typedef int (*PluginGetPictureInfo)(const char* data, long size, unsigned flag, PluginPictureInfo* info);
// 0 with the information header (and colour table) in *info and the pixel
// rows in *bits. progress and userData are null and 0.
typedef int (*PluginGetPicture)(const char* data, long size, unsigned flag, PluginBlock** info, PluginBlock** bits,
                                void* progress, long userData);
}

namespace platform {

void FreePluginBlock(PluginBlock* block);

// One loaded plug-in; the library stays loaded as long as the object lives.
class PicturePlugin {
public:
    // Loads the library the system path names (as any plug-in module is
    // found) and its three functions ("IsSupported", "GetPictureInfo",
    // "GetPicture"); null when either fails.
    static std::unique_ptr<PicturePlugin> Open(const std::string& systemPath);
    ~PicturePlugin();
    PicturePlugin(const PicturePlugin&) = delete;
    PicturePlugin& operator=(const PicturePlugin&) = delete;

    int IsSupported(const std::uint8_t* head) const;
    int GetPictureInfo(const std::uint8_t* data, std::size_t size, PluginPictureInfo* info) const;
    // On 0 both blocks are set and belong to the caller; otherwise both null.
    int GetPicture(const std::uint8_t* data, std::size_t size, PluginBlock** info, PluginBlock** bits) const;

private:
    PicturePlugin() = default;

    void* module_ = nullptr;
    PluginIsSupported isSupported_ = nullptr;
    PluginGetPictureInfo getPictureInfo_ = nullptr;
    PluginGetPicture getPicture_ = nullptr;
};

}  // namespace platform

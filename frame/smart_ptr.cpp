/*
 * Turns a handle's offset and index into an element address after testing both object and bound.
 */
#include "frame/smart_ptr.h"

namespace smart_ptr_detail {

void* ElementAddress(void* object, std::uint32_t offset, std::uint32_t index, const SmartPtrRefBlock* block) {
    if (!object) throw CNullPointerException();
    // A missing block counts as zero elements, so the test below throws before block is
    // dereferenced.
    const std::uint32_t count = block ? block->elementCount : 0;
    const std::uint32_t position = offset + index;  // wraps as unsigned 32-bit, as intended
    if (position >= count) throw CIndexOutOfBoundsException();
    return static_cast<char*>(object) + static_cast<std::size_t>(position) * block->elementSize;
}

}  // namespace smart_ptr_detail

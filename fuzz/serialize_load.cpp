// Loads arbitrary bytes as a record of every stream item: the loads must stay
// inside the data, report a stream that ends early, and never allocate more
// elements than the remaining bytes can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/serialize.h"

namespace {

struct Everything : ISerializable {
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    char c = 0;
    std::uint8_t u8 = 0;
    std::string text;
    std::vector<std::int32_t> ints;
    std::vector<std::uint16_t> words;
    std::vector<std::string> texts;
    std::vector<char> chars;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> dwords;
    CSerialize nested;

    void Serialize(CSerialize& s) override {
        s.Serialize(i32).Serialize(text).Serialize(ints).Serialize(u16).Serialize(texts).Serialize(c);
        s.Serialize(nested).Serialize(words).Serialize(u8).Serialize(chars).Serialize(bytes);
        s.Serialize(u32).Serialize(dwords);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CSerialize stream;
    stream.GetBuffer().assign(data, data + size);
    stream.SetStoring(false);
    Everything record;
    stream.Serialize(record);
    if (stream.GetPosition() > size) std::abort();
    const std::size_t elements = record.ints.size() + record.words.size() + record.texts.size() + record.chars.size() +
                                 record.bytes.size() + record.dwords.size() + record.nested.GetBuffer().size();
    if (elements > size) std::abort();
    if (!stream.IsFailed() && stream.GetPosition() > stream.GetBuffer().size()) std::abort();

    // A record that loaded whole stores back to as many bytes as it took
    // (the bytes themselves may differ only in the nested stream's flag,
    // which any non-zero byte sets and 1 stores).
    if (!stream.IsFailed()) {
        CSerialize again;
        again.Serialize(record);
        if (again.GetBuffer().size() != stream.GetPosition()) std::abort();
    }
    return 0;
}

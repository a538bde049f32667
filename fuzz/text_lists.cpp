// Feeds arbitrary bytes to the string-table and list-file readers (through a
// registered memory file, as a data file would reach them) and to the
// scanner's cursor parsers. Every reader must stay inside the text and end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/load_cache.h"
#include "frame/memory_file.h"
#include "frame/string_scanner.h"
#include "frame/string_table.h"

namespace {

// A cache that loads nothing: it only keeps the last count handed to OnSetSize, or 0 after Clear,
// so that the target can compare it with the list's own count.
class Names : public CLoadCache {
public:
    void OnSetSize(int count) override { sized = count; }
    void Clear() override { sized = 0; }
    int OnLoad(int) override { return 0; }
    int OnRelease(int) override { return 0; }
    int sized = 0;
};

void Scan(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Bytes "ab", 0, "cd" leave a text of 2, so that `end` below is also where the parsers meet
    // their terminator.
    text.resize(std::string(text.c_str()).size());  // up to the first 0
    const std::string original = text;
    char* cursor = text.data();
    char* const end = cursor + text.size();
    for (int round = 0; round < 64 && cursor < end; ++round) {
        char* before = cursor;
        int n = 0;
        std::uint32_t colour = 0;
        char buffer[8];
        // The byte under the cursor picks the parser: 'A' is 65, and 65 % 12 = 5 runs GetString.
        // The cast keeps bytes from 0x80 up from giving a negative remainder where char is signed.
        switch (static_cast<unsigned char>(*cursor) % 12) {
            case 0: CStringScanner::GetNum(&cursor, n); break;
            case 1: CStringScanner::GetQuotedNum(&cursor, n); break;
            case 2: CStringScanner::GetColor(&cursor, colour); break;
            case 3: CStringScanner::GetNumFromCsv(&cursor, n, true); break;
            case 4: CStringScanner::GetNumFromCsv(&cursor, n, false); break;
            case 5: CStringScanner::GetString(&cursor); break;
            case 6: CStringScanner::GetCsvString(&cursor); break;
            case 7: CStringScanner::GetStrTo(&cursor, ">", buffer); break;
            case 8: CStringScanner::IsMatch(&cursor, "IF"); break;
            case 9: CStringScanner::SkipTo(&cursor, "\r\n"); break;
            case 10: CStringScanner::GetWord(&cursor); break;
            default: CStringScanner::GetStrToTab(&cursor); break;
        }
        // Resting on `end` is allowed, as that is the terminator; going past it or backwards is
        // not.
        if (cursor < before || cursor > end) std::abort();
        // Without this step the same byte would pick the same parser for the remaining rounds.
        if (cursor == before) ++cursor;  // parsers that refuse the text here
    }
    std::int64_t value = 0;
    CStringScanner::StrToLongLong(original, value);
    std::string number;
    CStringScanner::Int64ToString(number, value);
    std::string replaced = original;
    // Two characters are needed for the first pattern, and size() - 1 would wrap round on an empty
    // text.
    if (original.size() >= 2) {
        CStringScanner::Replace(replaced, original.substr(0, 2), "x", false);
        CStringScanner::Replace(replaced, original.substr(original.size() - 1), "", true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The registration is undone by this block's address, so the block must stay in place until
    // then.
    std::vector<std::uint8_t> block(data, data + size);
    const std::string name = RegisterMemoryFile(block.data(), static_cast<std::uint32_t>(block.size()));

    CStringTable table;
    if (table.Load(name) == 0) {
        for (const auto& [key, value] : table.GetMap())
            if (value.empty()) std::abort();  // entries without a value are never set
    }

    Names list;
    if (list.Set(name) == 0) {
        if (list.sized != list.GetCount()) std::abort();
        // Up to 8 loads against a limit of 2 take a list of three or more entries past its limit.
        list.SetCacheMax(2);
        for (int i = 0; i < list.GetCount() && i < 8; ++i) list.Load(i);
        list.ReleaseAll();
    }

    UnregisterMemoryFile(block.data());
    Scan(data, size);
    return 0;
}

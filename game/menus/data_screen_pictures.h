#pragma once
// DataScreenPictures: the pictures of the data screen below
// "./interface/deta/": the digits 0..9, the slot labels 1..40 and the clear
// mark, each in three styles (normal, under the cursor, chosen). A picture is
// read the first time it is asked for and kept while the object lives; one
// that cannot be read stays an empty plane and draws nothing.

#include <array>

#include "graphics/plane.h"

class DataScreenPictures {
public:
    static constexpr int kStyles = 3;
    // The data screen's save slots, one label each (CDataDialog::kSlots).
    static constexpr int kSlots = 40;

    // Style 0..2 selects the files numbered 1..3.
    CPlane Digit(int digit, int style);
    CPlane SlotLabel(int slot, int style);
    CPlane ClearMark(int style);

    // The file of each picture, as the screen reads it.
    static std::string DigitFile(int digit, int style);
    static std::string SlotLabelFile(int slot, int style);
    static std::string ClearMarkFile(int style);

private:
    struct Entry {
        CPlane plane{smart_ptr<CSurface>()};
        bool loaded = false;
    };
    CPlane Get(Entry& entry, const std::string& file);

    std::array<Entry, 10 * kStyles> digits_;
    std::array<Entry, kSlots * kStyles> labels_;
    std::array<Entry, kStyles> clearMarks_;
};

// The six-button row's own pictures that no other area draws: the empty
// button (picture base 0, which screens give a row place they leave unused)
// and the five choices of the heroine and event selections.

#include <string>

#include "demo_canvas.h"
#include "demo_content.h"
#include "row_places.h"

MORVEL_DEMO_CONTENT(row) {
    using demo::Road;
    const char* area = "row";
    // All key colour: never drawn, never hit.
    content.Add(Road::Packed, "interface/row/empty.bmp", demo::Canvas(1, 1, demo::kRowKey).Bmp());
    for (int look = 0; look < 4; ++look)
        content.List("cfg/button_list.txt").Set(look, "interface\\row\\empty.bmp", area);

    const std::uint32_t fills[4] = {0x384868, 0x5870A8, 0xB08038, 0x585858};
    for (int choice = 0; choice < 5; ++choice) {
        const int base = 128 + 4 * choice;
        for (int look = 0; look < 4; ++look) {
            const std::string name = "row/select" + std::to_string(choice + 1) + "_" + std::to_string(look) + ".bmp";
            const demo::Canvas box =
                demo::LabelledBox(104, 28, fills[look], 0xF0F0F0, "SELECT " + std::to_string(choice + 1));
            content.Add(Road::Packed, "interface/" + name, demo::PlacedRowPicture(base, box).Bmp());
            content.List("cfg/button_list.txt")
                .Set(base + look,
                     "interface\\row\\select" + std::to_string(choice + 1) + "_" + std::to_string(look) + ".bmp", area);
        }
    }
}

/*
 * Holds the fixed picture, recollection and scenario names and turns an index into a name.
 * Pictures lie in one flat list that CgGroupStartTable cuts into groups, and GetCgSection gathers
 * the groups into four sections. A lookup by group goes through GetCgGroupStart to a flat index
 * and then through GetCgNameAt, which does the range check. The name lookups answer an empty
 * string for a bad index. VolumeToCentibel stands apart and shares no data with the tables.
 */
#include "game/shell/name_tables.h"

#include <cmath>

// The order matters twice: the position picks the picture's system flag, and the group starts
// below count positions here. An entry put in the middle would shift the flags and groups of the
// pictures after it.
const char* const CgNameTable[kCgNameCount] = {
    "cg_n001",  "cg_n002",  "cg_n003",  "cg_n004",  "cg_n005",  "cg_n009",  "cg_n012",  "cg_n013",  "cg_n016",
    "cg_sz001", "cg_sz002", "cg_sz003", "cg_sz007", "cg_sz008", "cg_sz009", "cg_sz010", "cg_sz011", "cg_sz012",
    "cg_sz013", "cg_sz014", "cg_sz015", "cg_sz016", "cg_sz017", "cg_sz018", "cg_sz031", "cg_sz032", "cg_sz033",
    "cg_al001", "cg_al002", "cg_sz041", "cg_sz042", "cg_sz043", "cg_sz044", "cg_sz047", "cg_sz048", "cg_al008",
    "cg_al009", "cg_al010", "cg_al011", "cg_al012", "cg_al015", "cg_al016", "cg_al019", "cg_al020", "cg_sz051",
    "cg_sz052", "cg_sz053", "cg_sz054", "cg_sz055", "cg_al025", "cg_al026", "cg_al029", "cg_al030", "cg_sz059",
    "cg_sz060", "cg_sz061", "cg_sz062", "cg_sz067", "cg_sz068", "cg_sz069", "cg_sz070", "cg_sz077", "cg_sz078",
    "cg_sz079", "cg_sz080", "cg_sz081", "cg_sz084", "cg_sz085", "cg_sz086", "cg_sz087", "cg_sz088", "cg_sz089",
    "cg_al031", "cg_al032", "cg_al033", "cg_al034", "cg_al035", "cg_e001",  "cg_e002",  "cg_n006",  "cg_n007",
    "cg_n008",  "cg_n010",  "cg_n011",  "cg_yk001", "cg_yk002", "cg_yk003", "cg_yk004", "cg_yk005", "cg_yk006",
    "cg_yk007", "cg_yk008", "cg_yk009", "cg_yk010", "cg_yk011", "cg_yk012", "cg_yk013", "cg_yk014", "cg_yk015",
    "cg_yk016", "cg_yk017", "cg_yk018", "cg_yk019", "cg_yk020", "cg_yk021", "cg_yk022", "cg_yk023", "cg_yk024",
    "cg_yk025", "cg_yk026", "cg_yk027", "cg_yk028", "cg_yk029", "cg_yk030", "cg_yk031", "cg_yk032", "cg_yk033",
    "cg_yk034", "cg_yk035", "cg_yk036", "cg_yk037", "cg_yk038", "cg_yk039", "cg_yk040", "cg_yk041", "cg_yk042",
    "cg_yk043", "cg_yk044", "cg_yk045", "cg_e003",  "cg_e004",  "cg_n014",  "cg_n015",  "cg_n017",  "cg_n017b",
    "cg_ms001", "cg_ms002", "cg_ms003", "cg_ms004", "cg_ms005", "cg_ms006", "cg_ms007", "cg_ms008", "cg_ms009",
    "cg_ms010", "cg_ms011", "cg_ms012", "cg_ms013", "cg_ms014", "cg_ms015", "cg_ms016", "cg_ms017", "cg_ms018",
    "cg_ms019", "cg_ms020", "cg_ms021", "cg_ms022", "cg_ms023", "cg_ms024", "cg_ms025", "cg_ms026", "cg_ms027",
    "cg_ms028", "cg_ms029", "cg_ms030", "cg_ms031", "cg_ms032", "cg_ms033", "cg_ms034", "cg_ms035", "cg_ms036",
    "cg_ms037", "cg_ms038", "cg_ms039", "cg_ms040", "cg_ms041", "cg_ms042", "cg_ms043", "cg_ms044", "cg_ms045",
    "cg_ms046", "cg_ms047", "cg_ms048", "cg_ms049", "cg_ms050", "cg_ms051", "cg_ms052", "cg_ms053", "cg_ms054",
    "cg_ms055", "cg_ms056", "cg_ms057", "cg_ms058", "cg_ms059", "cg_ms060", "cg_ms061", "cg_ms062", "cg_ms063",
    "cg_ms064", "cg_ms065", "cg_ms066", "cg_ms067", "cg_ms068", "cg_ms069", "cg_ms070", "cg_ks001", "cg_ks002",
    "cg_ks003", "cg_ks004", "cg_ks005", "cg_ks006", "cg_ks007", "cg_ks008", "cg_ks009", "cg_ks010", "cg_ks011",
    "cg_ks012", "cg_ks013", "cg_al043", "cg_al044", "cg_al045", "cg_al046", "cg_al047", "cg_al048", "cg_al049",
    "cg_al050", "cg_al051", "cg_e005",  "cg_e006",  "cg_e007",  "cg_n018",  "cg_n019",  "cg_my001", "cg_my002",
    "cg_my003", "cg_my004", "cg_my005", "cg_my006", "cg_my007", "cg_my008", "cg_my009", "cg_my010", "cg_my011",
    "cg_my012", "cg_my013", "cg_my014", "cg_my015", "cg_my016", "cg_my017", "cg_my018", "cg_my019", "cg_my020",
    "cg_my021", "cg_my022", "cg_my023", "cg_my024", "cg_my025", "cg_my026", "cg_my027", "cg_my028", "cg_my029",
    "cg_my030", "cg_my031", "cg_my032", "cg_my033", "cg_my034", "cg_my035", "cg_my036", "cg_my037", "cg_e008",
    "cg_e009",
};

// Entry g is the first picture of group g, and the group ends just before entry g + 1. Group 1
// runs from 2 to 4, that is cg_n003 to cg_n005. The extra last entry, 271, equals kCgNameCount and
// closes group 79, which holds picture 270 alone. The values must keep rising, or a group's size
// comes out wrong.
const int CgGroupStartTable[kCgGroupCount + 1] = {
    0,   2,   5,   6,   8,   9,   12,  24,  27,  29,  33,  35,  38,  40,  42,  44,  46,  49,  51,  53,  57,
    61,  64,  66,  72,  77,  78,  79,  80,  82,  84,  90,  96,  99,  101, 106, 112, 114, 120, 122, 124, 129,
    130, 131, 133, 135, 140, 144, 149, 154, 159, 163, 167, 170, 172, 178, 181, 197, 199, 201, 205, 207, 215,
    218, 220, 227, 228, 229, 230, 232, 235, 239, 245, 247, 250, 256, 262, 265, 269, 270, 271,
};

// Position i belongs to flag 1600 + i, so H08-1-03 at position 1 goes with flag 1601. Reordering
// the names would tie them to other flags.
const char* const RecollectionNameTable[kRecollectionNameCount] = {
    "H07-1-01", "H08-1-03", "H08-0-04", "H09-1-02", "H10-1-01", "H10-1-02", "H10-0-06", "HA1-1-01", "HA1-1-02",
    "HA3-0-02", "HA3-0-03", "HA4-1-01", "HB1-1-01", "HB2-1-01", "H03-2-01", "H06-2-01", "H09-2-04", "H10-2-05",
    "HC1-2-01", "HC2-2-02", "HD2-2-01", "H05-3-01", "H07-3-02", "H07-3-03", "H08-3-02", "H09-3-03", "H10-3-03",
    "HA2-3-01", "HE1-3-01", "HE2-3-01", "HF1-3-01", "HF2-3-01", "HF3-3-01", "HG2-5-01", "HG3-5-01", "H04-4-01",
    "H08-4-01", "H09-4-01", "H10-4-04", "HA3-4-01", "HJ1-4-01",
};

// Names repeat on purpose: a repeated name marks both of its flags.
const char* const StoryScenarioNameTable[kStoryScenarioNameCount] = {
    "D02",         "0-00",  "1-27", "7-12",  "10-06",       "HA1-1-01-01", "A1-04",       "A4-03",       "A3-06",
    "D02",         "D07",   "0-00", "2-16",  "3-06",        "3-08",        "H06-2-01-04", "9-11",        "HC1-2-01-01",
    "HC2-2-02-01", "D07",   "D10",  "E2-01", "H05-3-01-01", "H07-3-03-01", "H08-3-02-01", "H10-3-03-01", "HE1-3-01-01",
    "HE2-3-01-02", "E2-04", "D10",  "D14",   "8-10",        "H04-4-01-02", "H08-4-01-01", "H09-4-01-01", "H10-4-04-03",
    "HJ1-4-01-05", "D14",
};

// The slots are not evenly spaced: they begin at flags 1500, 1505, 1509 and 1513, so a slot's flag
// has to be looked up here and cannot be had by multiplying.
const int EndingFlagOffsets[4] = {0, 5, 9, 13};

std::string GetHSceneName(int i) {
    if (i < 0 || i >= kRecollectionNameCount) return std::string();
    return RecollectionNameTable[i];
}

std::string GetCgNameAt(int i) {
    if (i < 0 || i >= kCgNameCount) return std::string();
    return CgNameTable[i];
}

// j is not compared with the size of the group. In group 1, j = 3 gives index 2 + 3 = 5, which is
// already the first picture of group 2. Callers keep j below GetCgGroupStart(g + 1) -
// GetCgGroupStart(g).
std::string GetCgNameInGroup(int g, int j) { return GetCgNameAt(GetCgGroupStart(g) + j); }

int GetCgGroupStart(int g) {
    // g may equal kCgGroupCount, unlike in the name lookups, so that start(g + 1) - start(g) also
    // works for the last group: 271 - 270 = 1.
    if (g < 0 || g > kCgGroupCount) return 0;
    return CgGroupStartTable[g];
}

// The bounds are exclusive ends in rising order, so the first one above g decides. Group 26 is in
// section 0, and group 27 fails 27 > 27 and lands in section 1, whose first picture is number 79,
// cg_n006. A negative g and a g of 80 or more both give 0, so the result does not tell them from a
// real section 0.
int GetCgSection(int g) {
    static const int bounds[4] = {27, 43, 68, 80};
    for (int k = 0; k < 4; ++k)
        if (bounds[k] > g) return k;
    return 0;
}

int VolumeToCentibel(int percent) {
    // A stored setting may be anything: clamp, and let 0 or less be silence.
    if (percent <= 0) return -10000;
    if (percent > 100) percent = 100;
    // The percentage is an amplitude ratio: 100 gives 0, 50 gives -602 and 10 gives -2000. The
    // cast drops the fraction towards zero. Zero must not get here, because its logarithm is minus
    // infinity.
    return static_cast<int>(2000.0 * std::log10(percent * 0.01));
}

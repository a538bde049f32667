#include "frame/pack_archive.h"

// Archive reading comes next; until then only loose files are found.
int ReadFromPackArchives(CFile&, const std::string&) { return 1; }

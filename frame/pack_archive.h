#pragma once
// Pack archives: one file standing in for a folder. 'C:\game\data.dat' holds
// what would be the loose files under 'C:\game\data\'.

#include <string>

class CFile;

// The fall-back of CFile's read road for a full path that did not open on
// disk: searches the archives up its folders and, on a hit, installs the
// entry's data in `file`. 0 found, 1 in no archive, 3 no memory,
// 4 the entry is damaged or cannot be read, 5 closing the archive failed.
int ReadFromPackArchives(CFile& file, const std::string& fullPath);

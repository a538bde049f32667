#pragma once
// Whether the folder the game starts in holds a game: its pictures of the
// interface, as a folder or as an archive. Started anywhere else, the game
// would show a black window and leave a save folder behind; it stops first.

#include <string>

// True when the current folder holds "interface" or "interface.dat" (in any
// case); otherwise false with a message naming the folder and what was
// looked for.
bool CheckGameFolder(std::string* error);

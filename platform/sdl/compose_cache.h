#pragma once
// The X library parses the keyboard's compose table (dead keys and compose
// sequences, some thousands of lines for a UTF-8 locale) every time the
// video system starts, a sizeable part of the window's start. Given a folder
// for it, the library keeps the parsed table there in a file it checks
// against the table's source and reads instead. It has a folder only where
// the user made ~/.compose-cache; else the game names one of its own in the
// user's cache folder: the same table, read from a file.

#include <string>

namespace platform::sdl {

// Before the video system starts: the game reads keys, never composed text
// (it takes no text input), so the keyboard's compose table would serve it
// nothing; unless the user names a table of their own (XCOMPOSEFILE), the X
// library is given an empty one and parses nothing. The game's keys are
// read as key presses either way; only sequences of dead and compose keys,
// which the game never reads, are no longer combined.
void UseEmptyComposeTable();

// The game's folder for the cache, "" where the X library keeps none for
// this process (run as root or with changed ids) or no home is known.
std::string ComposeCacheFolder();

// Before the video system starts: names the game's folder to the X library
// when it exists and neither the environment nor ~/.compose-cache names one.
void UseComposeCache();

// After the video system started on an X display (so that nothing is made
// where no window can open): makes the folder for the starts to come, under
// the same conditions.
void PrepareComposeCache();

}  // namespace platform::sdl

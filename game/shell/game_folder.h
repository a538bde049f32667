#pragma once
// Whether the folder the game starts in holds a game: its pictures of the
// interface, as a folder or as an archive. Started anywhere else, the game
// would show a black window and leave a save folder behind; it stops first.

#include <string>

// True when the current folder holds "interface" or "interface.dat" (in any
// case); otherwise false with a message naming the folder and what was
// looked for.
bool CheckGameFolder(std::string* error);

// Who may write in the game folder (CFile's base folder): this process, for
// as long as it runs, or another copy of the game that claimed it first.
enum class GameFolderUse { Ours, InUse, Unknown };

// Claims the game folder for the rest of the process (at once when it holds
// it already). Two copies in one folder would write the same saves and system
// data over each other, and one's clean-up of unfinished saves would delete
// the other's save in progress: only the copy that holds the folder writes
// there. The claim is the lock of the save folder (save/.morvel-lock, or
// the save folder's own lock where something else than the game's own lock
// file stands under that name, such as a read-only or hard-linked file; see
// platform::FolderClaim), so it also keeps two games whose
// save/ links lead to one folder apart; with `create`, the save folder is
// made for it when it is missing. InUse and Unknown (no lock to be had, or
// another program holds it) come with a message naming the folder and what
// was found there.
GameFolderUse ClaimGameFolder(std::string* error, bool create = true);

// Holds the game folder (CFile's base folder) open for the rest of the
// process: every file of the game is then read from the folder that was
// opened, wherever the player moves or renames it while the game runs (the
// saves follow it as well), and never from a folder put at its old name.
// False with a message when it cannot be opened; the game then reads by the
// folder's path.
bool HoldGameFolder(std::string* error);

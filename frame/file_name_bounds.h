#pragma once
// Where the names content gives for files may lead. Scenarios, the layout,
// the lists and the cue files name the files the game reads; every such name
// stays inside the game folder (or a search folder the program added): a
// ".." that climbs above it, an absolute path elsewhere, a drive, a stream
// or a device name is refused, and the reader takes the file as missing. So
// is a name whose file lies outside once symbolic links are followed: a link
// inside the folder (a folder "lnk -> ../.." or a picture that is a link to
// anywhere) leads no read out of it.
//
// The program's own names take the same road already resolved (a sound is
// opened by its full path), so a full path that begins with the folder as the
// program spells it is judged by what follows the folder.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// Whether CFile::Read keeps to the base folder and the search folders. The
// game turns the bound on as it starts, before any content is read; a tool
// or a test rig that reads files wherever they were given leaves it off.
void BindReadsToGameFolder(bool on);

// The path with "\" for every separator, as the readers spell full paths
// (a second byte of a double-byte character is never taken for one).
std::string WithBackslashes(std::string_view path);

// Why CFile::Read refuses the name while reads are bound (its result is then
// 7, GetOpenError gives the reason, and the name is said once on standard
// error by ReportRefusedRead): it leads out of the base folder and the search
// folders. Empty when it may be read, and always while reads are not bound.
std::string WhyNameIsRefused(const std::string& name);

// The folder (the base folder or a search folder, ending in "\\") that holds
// a full path, whether reads are bound or not; empty when none does.
std::string FolderHolding(const std::string& fullPath);
// The same while reads are bound, and empty while they are not: the folder a
// read of the path must stay inside once symbolic links are followed.
std::string BoundFolderOf(const std::string& fullPath);

// Why a file was not read that lies outside its folder through a symbolic
// link (the file's LeftFolder() is true), as a phrase naming the link.
std::string WhyLinkLeaves(const platform::InputFile& file);

// Says once for the name, on standard error, that it is not read and why
// (a phrase of WhyNameIsRefused or WhyLinkLeaves), quoting the name as the
// content wrote it and naming the list line or scenario that asked for it.
void ReportRefusedRead(const std::string& name, const std::string& why);

// Says once for the name, on standard error, that it is not written: the
// file it names lies outside the game folder once symbolic links are
// followed (while reads are bound, writes are bound alike).
void ReportRefusedWrite(const std::string& name);

// Why a file may not be read by `name`, whose full path is `fullPath` (the
// name resolved against the base folder), given the folders it may lie in
// (system spelling, each ending in "\"). Empty when it lies inside one of
// them; otherwise the reason, as a phrase ("an absolute path outside the
// game folder").
std::string WhyNameLeavesFolders(std::string_view name, std::string_view fullPath,
                                 const std::vector<std::string>& folders);

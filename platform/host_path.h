#pragma once
// The system's path names and the host's.
//
// The system names files as Windows content does: Shift-JIS bytes, "\" or "/"
// between folders, absolute names with a drive ("C:\game\a.bmp") or a leading
// separator, anything else relative to the process's current directory. Here
// those names become host paths: the drive names the host root, separators
// become "/", each component is converted to UTF-8, and where a component does
// not exist under its exact name, an entry of the folder that differs only in
// ASCII case is taken instead, so content that says "BG\Title.BMP" finds
// bg/title.bmp.
//
// The host's absolute path /a/b is spelled "C:\a\b" in the system. A host
// folder may hold characters that have no Shift-JIS form (an accented letter
// of the player's home folder, an emoji, a byte that is no UTF-8): the game
// folder and the temporary folder keep their host spelling. Their system
// spelling (with "?" for such characters) stands for exactly that host
// folder, and only the names below it are converted.

#include <string>
#include <string_view>

namespace platform {

// The host path (UTF-8) that a system path names, matching case where needed.
// Below a held folder (HoldFolder), it is where that folder is now.
std::string HostPath(std::string_view systemPath);

// Where a system path leads, for the host's calls that take a folder's
// descriptor and a path from it (openat, fstatat and the like): below a held
// folder, its descriptor and the path from it ("." for the folder itself),
// found through the folder that was opened wherever it has been moved or
// renamed since; elsewhere no folder (-1) and the host path.
struct HostPlace {
    int folder = -1;
    std::string path;
};
HostPlace PlaceOf(std::string_view systemPath);
// The folder argument of those calls for the place (the current directory's
// mark where it has no folder).
int AtFolder(const HostPlace& place);
// The host path of the place, as HostPath gives it.
std::string HostPathOf(const HostPlace& place);

// Holds the folder at the system path open from now on: every name below it
// is then looked up from the folder that was opened, so a game folder moved
// or renamed while the game runs keeps being read, and no folder put at the
// old name is read in its place. Its system spelling stays as it was. False
// with errno set when it cannot be opened.
bool HoldFolder(std::string_view systemFolder);
// Lets go of a folder HoldFolder holds; its names are looked up by its path
// again.
void LetGoOfFolder(std::string_view systemFolder);

// The system spelling ("C:\...", Shift-JIS) of a host path; a relative host
// path is taken from the current directory. Below a folder that keeps its
// host spelling, only the rest is converted; a name there that has no
// Shift-JIS form is said once on standard error, naming the character, and
// comes back with "?" for it (the game cannot find it again by that name).
std::string SystemPathFromHost(std::string_view hostPath);

// The process's current directory in the system's spelling, ending in "\";
// the folder keeps its host spelling. Empty when the host cannot tell.
std::string CurrentDirectory();

// Keeps the host spelling of a folder (an absolute host path) and gives its
// system spelling, by which HostPath finds that folder again whatever
// characters it holds. A folder whose name has a Shift-JIS form is spelled
// as SystemPathFromHost spells it and needs nothing kept.
std::string KeepHostSpelling(std::string_view hostFolder);

// Whether the last character of a system path is a separator. The last byte
// alone does not tell: the second byte of a double-byte character such as
// 表 or ソ is the byte of "\".
bool EndsWithSeparator(std::string_view systemPath);

}  // namespace platform

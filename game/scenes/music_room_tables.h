#pragma once
// What the music room knows of the game's fifteen music tracks: their
// titles, the help lines of its buttons, the CG pictures of each track's
// slide show, and how it moves from one available track to the next. A track
// is available once the story has played it (system flag 1000 + track).

#include <string>
#include <vector>

class CGameVars;

constexpr int kMusicTrackCount = 15;
constexpr int kMusicHelpRows = 10;

// Title of track t (0..14), Shift-JIS; MusicTitleTable[15] is empty.
extern const char* const MusicTitleTable[kMusicTrackCount + 1];
// Rows 0..2 play / pause / resume, 3 continuous play, 4 stop, 5 next,
// 6 previous, 7 exit, 8 the opening prompt, 9 empty.
extern const char* const MusicHelpTable[kMusicHelpRows];
// Names in each track's slide-show group.
extern const int MusicPictureGroupSizes[kMusicTrackCount];

// The picture names of track t's slide show ("./res/bg/" + name + ".bmp"):
// CG names, some with an "s" appended for a variant picture; track 0 shows
// backgrounds that are not CGs. Empty for any other t.
const std::vector<std::string>& MusicPictureGroup(int t);

// The picture shown while no CG of the playing track has been seen.
constexpr const char* kMusicRoomPicture = "interface/ongaku_kansyou/mu.bmp";

// Moves track to the next available track in the direction, wrapping at both
// ends (the track itself is the last one tried). After one whole turn
// without an available track, track is left as it was and false returned.
bool StepMusicTrack(const CGameVars& vars, int& track, bool forward);

// The next picture of track t's slide show. draw is a pseudo-random number
// (the game passes rand()): the cursor moves (draw % 86) + 1 seen names on,
// wrapping at the group's end, and once more when that lands where it
// started. Without a seen name the music room's own picture is the answer
// and the cursor stays.
std::string PickMusicPicture(CGameVars& vars, int t, int& cursor, int draw);

// "title<BR>help<HR>": the help line of track t and help row r; an index
// outside its table gives an empty part.
std::string MusicHelpMarkup(int t, int r);

#pragma once
// The names of the system flags and game variables the game itself reads and
// writes (CGameVars), and of the sound effects the screens play. The scripts
// reach any index by number; these are the ones the code gives a meaning to.
// Flags are kept over every play-through (save/morvel.sav); variables belong
// to the current one.

namespace flag {

constexpr int kMessageSpeed = 1;  // 0..3, the settings' message speed
constexpr int kBaseMode = 2;      // the mode the story was read in last (a mode number)
constexpr int kAnnouncementSeen = 3;
// Cleared at every start and set by the story; with kAnnouncementSeen it
// shows the title's seventh button, and the main scene's answer says
// whether it is not 1.
constexpr int kSessionMark = 4;
// The story's first thirteen marks kept over play-throughs: game variables
// kMenuMarksFirst..kMenuMarksLast merged in, given back as variables
// kKeptMarksFirst..kKeptMarksLast; flag kKeptMark14 is the fourteenth.
constexpr int kKeptMarksFirst = 13;
constexpr int kKeptMarksLast = 25;
constexpr int kGameCleared = 46;  // a story was played to its end (set with var::kFromClearData)
constexpr int kKeptMark14 = 47;

// Settings.
constexpr int kScreenMode = 101;          // display mode, a screen_mode:: stored value
constexpr int kWindowTransparency = 102;  // percent of the message window's band
constexpr int kMusicVolume = 103;
constexpr int kEffectVolume = 104;
constexpr int kVoiceVolume = 105;
constexpr int kTransitionsOn = 106;
constexpr int kMusicOn = 107;
constexpr int kEffectsOn = 108;
constexpr int kHeroineVoicesFirst = 109;  // heroine k's voice on: kHeroineVoicesFirst + k, k 0..4
constexpr int kHeroineVoices = 5;
constexpr int HeroineVoice(int k) { return kHeroineVoicesFirst + k; }
constexpr int kWholePictureArea = 115;  // 0: the window's band is cleared; else faded by kWindowTransparency
constexpr int kRuby = 116;

// Marks passed between scenes and modes.
constexpr int kReplayHeroine = 121;         // the heroine whose events replay; -1 once the replay reads
constexpr int kStoryBroken = 122;           // the mark the story stopped with
constexpr int kSettingsRequest = 123;       // a mode asks the main scene for the settings scene
constexpr int kScriptAutoPlayFrames = 124;  // frames a message of the script's auto-play
constexpr int kRunningScene = 126;          // the scene number now running the engine
constexpr int kScriptAutoPlayEnded = 127;
constexpr int kSystemDataWritten = 128;
constexpr int kStartedBefore = 129;  // the start menu has been opened before
constexpr int kNewStory = 130;       // the main scene starts a new story
constexpr int kMemoryChoice = 131;   // packed: heroine, preview picture, background
constexpr int kCgGroup = 132;        // the CG group chosen in the gallery
constexpr int kRecollection = 133;   // the recollection chosen
constexpr int kAlbumEntry = 134;     // the album entry chosen, 10 h + j
// The mode a choice or a rewind returns to: the replay's reading mode while a
// replay reads, else 0 (the story's reading).
constexpr int kReturnMode = 136;
constexpr int kGalleryPage = 138;
constexpr int kVoicesOff = 139;
// The staff roll has run to its end after the resume point's page, the last
// page of a finished story: CONTINUE onto that page and a click there, before
// any page is read on (the engine's resumed-page mark), go on to the save
// screen after the ending without the roll again. Cleared by every resume
// save: the resume point has moved.
constexpr int kResumeRollSeen = 140;

// Game variables kKeptVarsFirst.. of the story kept over play-throughs.
constexpr int kKeptVarsFirst = 200;

// What the player has seen, one flag each.
constexpr int MusicPlayed(int i) { return 1000 + i; }
constexpr int CgSeen(int i) { return 1100 + i; }  // i: the index in CgNameTable
// Ending n (1..15) seen; the four heroines' endings are at EndingFlagOffsets.
constexpr int kEndingsSeenFirst = 1500;
constexpr int EndingSeen(int n) { return kEndingsSeenFirst + n - 1; }
constexpr int RecollectionSeen(int i) { return 1600 + i; }
constexpr int StoryScenarioRead(int i) { return 1700 + i; }
constexpr int AlbumEntrySeen(int i) { return 1800 + i; }  // i: 10 h + j, entry j of heroine h

}  // namespace flag

// The display modes, in the order of the settings' display buttons: a
// window, or full screen at 16 (or 15), 24 or 32 bits a pixel. The names are
// scoped (screen_mode::kFull16) and typed: a mode is not an int, so a key or
// a button slot cannot pass for one. flag::kScreenMode and the system data
// file keep the values, so they stay; Stored() and FromStored() are the one
// road between a mode and its stored value.
namespace screen_mode {

enum class ScreenMode : int {
    kWindow = 0,
    kFull16 = 1,
    kFull24 = 2,
    kFull32 = 3,
};
using enum ScreenMode;

constexpr int Stored(ScreenMode m) { return static_cast<int>(m); }
// A stored value as a mode: the file has no checksum, and a value that
// names no mode is a window.
constexpr ScreenMode FromStored(int v) {
    return v >= Stored(kWindow) && v <= Stored(kFull32) ? static_cast<ScreenMode>(v) : kWindow;
}

}  // namespace screen_mode

namespace var {

// Affection value k (1..3) of heroine h (0..3).
constexpr int Affection(int h, int k) { return 3 * h + k; }
// Copies of the kept flags flag::kKeptMarksFirst.. at a new story.
constexpr int kKeptMarksFirst = 13;
constexpr int kKeptMarksLast = 25;
// The in-game menu's marks: thirteen here and the fourteenth apart.
constexpr int kMenuMarksFirst = 26;
constexpr int kMenuMarksLast = 38;
constexpr int kFromClearData = 46;  // the story started from a clear-data save
constexpr int kKeptMark14 = 47;     // copy of flag::kKeptMark14
constexpr int kMenuMark14 = 48;
constexpr int kEnding = 83;  // the ending reached
// Variables kKeptVarsFirst..kKeptVarsLast are kept in the flags from
// flag::kKeptVarsFirst on.
constexpr int kKeptVarsFirst = 84;
constexpr int kKeptVarsLast = 220;

}  // namespace var

// The entries of the sound-effect list (cfg/se_list.txt, #SE_DEFINE) that the
// screens play themselves; the content puts a sound at each number, so the
// values stay. The scripts play any entry by number (SEPLAY).
enum class SoundEffect : int {
    kOpeningClick = 0,   // the opening's "click" prompt answered
    kTitleHover = 1,     // the pointer comes onto a title button
    kTitleChoose = 2,    // a title button chosen
    kButtonHover = 3,    // onto a window, menu or side button
    kButtonPress = 4,    // a window, menu or side button pressed
    kChoiceHover = 5,    // onto a choice
    kChoicePick = 6,     // a choice picked
    kSlotHover = 7,      // onto a save slot
    kSlotChoose = 8,     // a save slot chosen
    kYesNoHover = 9,     // onto a yes/no button
    kYesNoPress = 10,    // a yes/no button pressed
    kMarkHover = 13,     // onto a menu mark or a settings button
    kSettingClick = 14,  // a settings button clicked
    kCancel = 15,        // the menu opened or closed, or a screen cancelled
    kProjector = 43,     // the projector starting, on the way into the film
};
constexpr int EffectIndex(SoundEffect e) { return static_cast<int>(e); }

// Frames the mouse ignores pushes after a screen acted on one, so that the
// push does not carry into what comes next (CMouse::SetGuardTime).
namespace guard {

constexpr int kAfterClick = 10;     // a button, slot or choice acted on, or a cancel
constexpr int kSpeedChange = 8;     // the reading row's message-speed button
constexpr int kMenuOpen = 20;       // the in-game menu opened from reading
constexpr int kChoiceMenuOpen = 5;  // the in-game menu opened over a choice
constexpr int kCellChosen = 30;     // a gallery cell or a recollection chosen

}  // namespace guard

#pragma once
// How much of the game the player has seen, counted over the system flags.
// A flag counts when it is non-zero, whatever its value.

class CGameVars;

// Music heard: flag::MusicPlayed(0..14).
int CountMarksSet(const CGameVars& vars);
// CGs seen: flags 1100..1399, all 300 of them, also those past the named CGs.
int CountCGsSeen(const CGameVars& vars);
// Endings seen: flags 1500..1514.
int CountEndingsSeen(const CGameVars& vars);
// Recollections seen: flags 1600..1640.
int CountRecollectionsSeen(const CGameVars& vars);
// Heroines whose own ending was seen: flags 1500, 1505, 1509 and 1513.
int CountHeroineEndingsSeen(const CGameVars& vars);

#pragma once
// A copy of the frame just drawn, kept in entry 1 of the game system for the
// scenes that draw over it (the confirmation dims the title's; the load
// screen shows the start menu's).

class CPlane;
class CScene;

// Copies the source into a new 640 x 480 plane and stores it in the game
// system's entry 1. Nothing happens without a game main, its game system or
// a source picture.
void KeepScreenSnapshot(CScene& scene, CPlane* source);

#pragma once
// The automation variables of the game (see README.md, "Automation"), read
// and checked once at start: a value the game cannot use stops it before
// anything runs, with one message that names the variable.

#include <string>

// Checks MORVEL_PLATFORM, MORVEL_CLOCK, MORVEL_FRAMES, MORVEL_INPUT,
// MORVEL_DUMP, MORVEL_SCENE and MORVEL_REFERENCE_FRAMES without changing
// anything. False with the
// message when one of them cannot be used.
bool CheckAutomationEnvironment(std::string* error);
// Then, once this copy of the game is the one that runs: makes the dump
// folder, installs the virtual clock, opens the trace (MORVEL_TRACE) and
// sets the start scene. False with the message when one of them fails.
bool ApplyAutomationEnvironment(std::string* error);

// MORVEL_REFERENCE_FRAMES=1: every frame drawn the plain way, for the check
// that compares the frames of a whole game with those of the plain way: the
// whole back buffer cleared before the scene draws, rather than only where
// the frame's first picture does not cover it.
bool ReferenceFramesRequested();

// MORVEL_SCENE: the scene the startup scene goes to instead of the logo; -1
// for the ordinary start.
int RequestedStartScene();
void SetRequestedStartScene(int sceneNo);

// Reads a scene number 0..37 from text; false with the reason otherwise.
bool ParseSceneNumber(const std::string& text, int* sceneNo, std::string* error);

#pragma once
// Hands the scene factory a maker for every numbered scene that is built.
// Called once before the game starts; numbers left out get the placeholder.

void RegisterGameScenes();

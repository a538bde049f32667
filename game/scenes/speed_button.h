#pragma once
// The picture of the row's speed button (button 0) for the message speed in
// system flag 1. The flag comes from the system data file, so a value that
// names no speed takes the first picture instead of reading past the table.

class CScenarioEngine;

int SpeedButtonPicture(const CScenarioEngine* engine, int speed);

#pragma once
// The heroines' epilogues: the scenario the staff roll starts after a
// heroine's ending seen for the first time, and the heroine a scenario name
// belongs to, which the routing reads when a story run has ended.

#include <string>

// "./scenario/kaitui<heroine>.html", heroine 1..4.
std::string EpilogueScenario(int heroine);

// The heroine (1..4) whose epilogue the scenario is: "kaitui" and her number
// right after it, as EpilogueScenario names it; 0 for any other name.
int EpilogueHeroine(const std::string& scenario);

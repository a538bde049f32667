#pragma once
// CChoiceList: the choices of the select block the story shows now, in the
// order their cases stand in the scenario. Each choice is the number of its
// button picture (the list of "#SELECTBUTTON_DEFINE") and the scenario it
// leads to; the choice mode shows one button per entry.

#include <string>
#include <vector>

struct ChoiceEntry {
    // Button picture number.
    int number = 0;
    // Scenario name the choice loads (without folder and extension).
    std::string text;

    bool operator==(const ChoiceEntry&) const = default;
};

class CChoiceList : public std::vector<ChoiceEntry> {
public:
    // The most buttons the choice mode can show.
    static constexpr int kMaxChoices = 4;

    using std::vector<ChoiceEntry>::vector;

    void Add(int number, std::string text) { push_back(ChoiceEntry{number, std::move(text)}); }
    int GetCount() const { return static_cast<int>(size()); }
};

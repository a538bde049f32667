/*
 * Turns the tags of one message's select block into the choices to offer, and works out the
 * affection numbers from the game variables. The walk goes forward once, stops at the closing tag
 * or at the first unreadable case, and returns where reading resumes. Both functions only read the
 * variables; the walk changes nothing but the caller's choice list.
 */
#include "game/engine/select_block.h"

#include "game/engine/command_tag.h"
#include "game/shell/game_vars.h"

SelectBlock WalkSelectBlock(const std::vector<const char*>& tags, std::size_t first, const CGameVars& vars,
                            CChoiceList& choices) {
    SelectBlock block;
    choices.clear();
    std::size_t i = first;
    for (; i < tags.size(); ++i) {
        CCommandTag tag(tags[i]);
        if (tag.IsMatch("/select")) {
            block.closed = true;
            break;
        }
        if (!tag.IsMatch("case")) continue;
        int number = 0;
        int flag = 0;
        int value = 0;
        bool read = tag.GetNum(number);
        std::string name;
        if (read) {
            tag.SkipComma();
            name = tag.GetCsvString();
            read = tag.GetNum(flag) && tag.GetNum(value);
        }
        // An unreadable case ends the walk, but choices added before it stay in the list.
        if (!read) {
            block.closed = true;
            block.brokenCase = i;
            block.unreadable = tag.Written();
            break;
        }
        // With F = 5 and V = 1 the case passes only while variable 5 equals 1.
        if (flag > 0 && vars.GetVar(flag) != value) continue;
        if (choices.GetCount() < CChoiceList::kMaxChoices) {
            choices.Add(number, std::move(name));
            block.caseTags.push_back(i);
        } else {
            ++block.dropped;
        }
    }
    // After a break, i is on the closing tag or the broken case, so one more skips it.
    block.next = i < tags.size() ? i + 1 : tags.size();
    return block;
}

int AffectionValue(const CGameVars& vars, int h, int k) {
    const int love1 = vars.GetVar(var::Affection(h, 1));
    const int love2 = vars.GetVar(var::Affection(h, 2));
    switch (k) {
        case 0:
            // Wraps as 32-bit arithmetic does instead of overflowing.
            return static_cast<int>(static_cast<unsigned>(love2) + static_cast<unsigned>(love1));
        case 1: return love2;
        case 2: return love1;
        case 3: return vars.GetVar(var::Affection(h, 3));
        default: return 0;
    }
}

#pragma once
// The select block of the scenario language and the affection values its
// conditions and the flag commands read.
//
// A block runs from a "select" tag to the next "/select" tag of the same
// message. Each "case N,name,F,V" tag between them offers the choice {N,
// name} when F is 0 or less or game variable F equals V; other tags inside
// the block are skipped. The choice mode shows at most four buttons, so
// passing cases beyond the fourth are left out and counted.

#include <cstddef>
#include <string>
#include <vector>

#include "game/engine/choice_list.h"

class CGameVars;

struct SelectBlock {
    // The first tag after the block.
    std::size_t next = 0;
    // The block ended at "/select" or at a case with a missing number (which
    // ends it the same way); false when the message's tags ran out first.
    bool closed = false;
    // Passing cases left out beyond the fourth.
    int dropped = 0;
    // The index in the tags of each choice's case, in the choices' order.
    std::vector<std::size_t> caseTags;
    // The index of the case whose number was missing or could not be read
    // (kNoCase for none), and what stood where that number should be.
    static constexpr std::size_t kNoCase = static_cast<std::size_t>(-1);
    std::size_t brokenCase = kNoCase;
    std::string unreadable;
};

// Walks the tags from first (the tag after "select"), clearing choices and
// filling it with the passing cases.
SelectBlock WalkSelectBlock(const std::vector<const char*>& tags, std::size_t first, const CGameVars& vars,
                            CChoiceList& choices);

// A heroine's affection of kind k: 0 love1 + love2, 1 love2, 2 love1, 3 love3,
// any other kind 0. Heroine h keeps love1, love2 and love3 in game variables
// 3h + 1, 3h + 2 and 3h + 3.
int AffectionValue(const CGameVars& vars, int h, int k);

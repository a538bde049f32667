#pragma once
// The part group a scene carries: the message window's parts, lists and
// players, shared by every scene. Its parts come with the GUI parts; until
// then it is the object the game data owns and the messages refer to.

class CPartGroup {
public:
    CPartGroup() = default;
    virtual ~CPartGroup() = default;
};

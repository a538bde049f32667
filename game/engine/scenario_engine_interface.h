#pragma once
// IScenarioEngine: what the game shell asks of the scenario engine. The part
// group holds the engine through it, copies the engine's shared lists, players
// and parts from it once at start-up, and reaches the message text and the
// name of the scenario last run through it. The engine itself derives from
// this interface and from nothing else.

#include <string>

#include "frame/smart_ptr.h"

class CButtonGroup;
class CHtmlPageView;
class CHtmlText;
class CPartList;
class CPlane;
class CPlaneLoaderEx;
class CSoundListPlayer;
class CSoundPlayer;
class CTextSource;

class IScenarioEngine {
public:
    virtual ~IScenarioEngine() = default;

    // Top-left corner of the message text.
    virtual void GetMessagePos(int& x, int& y) = 0;

    // The first two of the engine's five picture lists.
    virtual smart_ptr<CPlaneLoaderEx> GetBackgroundList() = 0;
    virtual smart_ptr<CPlaneLoaderEx> GetCharacterList() = 0;
    // The list of "#SYSTEMBG_DEFINE".
    virtual smart_ptr<CPlaneLoaderEx> GetSystemBgList() = 0;

    virtual smart_ptr<CSoundListPlayer> GetSoundEffectPlayer() = 0;
    virtual smart_ptr<CSoundPlayer> GetMusicPlayer() = 0;

    // The six message-window buttons and the screen title.
    virtual smart_ptr<CButtonGroup> GetButtonList() = 0;
    virtual smart_ptr<CPartList> GetScreenTitle() = 0;
    // The HTML page view of the tutorial texts.
    virtual smart_ptr<CHtmlPageView> GetTutorialTexts() = 0;

    // The configured text state the message text starts each scenario with.
    virtual smart_ptr<CTextSource> GetDefaultTextState() = 0;
    // The message text object.
    virtual smart_ptr<CHtmlText> GetTextObject() = 0;
    // The picture and place of the last message-window part; false when the
    // layout configuration named none.
    virtual bool GetLastMessagePart(CPlane& plane, int& x, int& y) = 0;
    // The file name of the scenario the engine ran last; empty before the
    // first.
    virtual std::string GetScenarioFileName() = 0;
};

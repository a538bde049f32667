#pragma once
// The three marks of the message window: clickable pictures bound to an
// owner (the scenario engine that builds them). Each mark sees its owner only
// through the few operations its picture and click hooks call. A mark made
// without an owner shows its base pictures and ignores clicks.

#include "game/shell/gui_button.h"

class CPlaneLoaderEx;

// The owner of the first mark: it lends the pictures, and a click on the
// mark clears the owner's flag.
class IMarkXOwner {
public:
    virtual CPlaneLoaderEx* GetMarkPictures() = 0;
    virtual void ClearMarkFlag() = 0;
    virtual ~IMarkXOwner() = default;
};

// The owner of the second mark: while its state holds the mark shows the
// alternate pair; a click that comes while the owner is free (busy 0) hands
// the owner's value back to it.
class IMarkBOwner {
public:
    virtual bool IsMarkStateOn() = 0;
    virtual int GetBusy() = 0;
    virtual int GetMarkValue() = 0;
    virtual void ApplyMarkValue(int value) = 0;
    virtual ~IMarkBOwner() = default;
};

// The owner of the third mark: the engine's auto flag pair. The mark shows
// the alternate pair while auto is on, and a click turns it over.
class IAutoFlagOwner {
public:
    virtual bool GetAutoFlag() = 0;
    virtual void SetAutoOn(bool on) = 0;
    virtual ~IAutoFlagOwner() = default;
};

// Takes its pictures from the owner and starts hidden (flags 0).
class CGUIButtonA : public CGUIButton {
public:
    explicit CGUIButtonA(IMarkXOwner* owner);
    void OnClickHook() override;

private:
    IMarkXOwner* owner_;
};

class CGUIButtonB : public CGUIButton {
public:
    explicit CGUIButtonB(IMarkBOwner* owner) : owner_(owner) {}
    void OnClickHook() override;

protected:
    void SyncAlternate() override;

private:
    IMarkBOwner* owner_;
};

class CGUIButtonC : public CGUIButton {
public:
    explicit CGUIButtonC(IAutoFlagOwner* owner) : owner_(owner) {}
    void OnClickHook() override;

protected:
    void SyncAlternate() override;

private:
    IAutoFlagOwner* owner_;
};

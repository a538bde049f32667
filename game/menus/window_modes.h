#pragma once
// Three small modes of the main screen. Mode 4 hides the message window and
// shows the picture over the whole screen until a click or Esc. Mode 8 reads
// the cinema: the background under a fixed frame picture clipped to the
// story band, the messages without window buttons. Mode 6 only puts the
// reading state back (base mode 0, buttons, speed).

#include "game/menus/adv_mode.h"

class CAdvMode4 : public CAdvMode {
public:
    // A view that ends without the player's click (the story stops, the game
    // closes) still gives the picture-area setting back, so the whole-screen
    // setting of the view is never kept as the player's own.
    ~CAdvMode4() override;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

private:
    void GiveBackPictureArea();

    int keptWholePictureArea_ = 0;
    bool hidden_ = false;
};

class CAdvMode8 : public CAdvMode {
public:
    static constexpr int kFramePicture = 46;

    void OnInit() override;
    void OnMove(CPlane* target) override;
    void OnDraw(CPlane* target) override;
    void OnInput(smart_ptr<CKeyBase>& key, smart_ptr<CMouse>& mouse) override;

private:
    int picture_ = kFramePicture;
};

class CAdvMode6 : public CAdvMode {
public:
    void OnInit() override;
};

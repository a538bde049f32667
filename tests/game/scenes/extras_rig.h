#pragma once
// The part-group rig for the extras' scenes: starts a scene as the routing
// does, clicks the side row and places on the screen with the headless
// mouse, pushes cancel, and reads the answer the scene left in the mailbox.

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/game/scenes/story_parts_rig.h"

class ExtrasRig : public StoryPartsRig {
public:
    explicit ExtrasRig(BodyFrame& frame, const Options& options = Options()) : StoryPartsRig(frame, options) {
        // Out of the way of every button and cell.
        platform::script::MoveMouse(630, 470);
    }

    template <class Scene>
    Scene* Start() {
        Scene* scene = harness.Start<Scene>(Scene::kSceneNo);
        scene_ = scene;
        return scene;
    }

    // Whether the scene asked to return (carried out on the next move), or
    // has gone already.
    bool Returned() { return StoryPartsRig::Returned() || harness.control->GetScene().get() != scene_; }

    // The mailbox as int32 values.
    std::vector<std::int32_t> Answer() {
        const std::vector<std::uint8_t> bytes = harness.Mailbox();
        std::vector<std::int32_t> out(bytes.size() / 4);
        if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    // The pointer onto row button i (one frame), then a press in the next
    // frame, released before the frame after.
    void ClickRow(int i) { ClickPlace(RowX(), RowY(i)); }
    void ClickPlace(int x, int y) {
        MoveTo(x, y);
        platform::script::PressMouseButton(platform::script::MouseButton::Left, true);
        harness.Frame();
        platform::script::PressMouseButton(platform::script::MouseButton::Left, false);
    }
    void HoverRow(int i) { MoveTo(RowX(), RowY(i)); }
    void Away() { MoveTo(630, 470); }

    void RightClick() { Push(platform::script::MouseButton::Right); }
    void Escape() {
        platform::script::PressKey(0x01, true);
        harness.Frame();
        platform::script::PressKey(0x01, false);
    }
    void Push(platform::script::MouseButton button) {
        platform::script::PressMouseButton(button, true);
        harness.Frame();
        platform::script::PressMouseButton(button, false);
    }

    // Runs frames until the mouse's guard time has passed.
    void Settle() { Frames(12); }

    ButtonState RowState(int i) { return row->GetStateAt(i); }

private:
    void* scene_ = nullptr;
};

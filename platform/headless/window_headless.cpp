/*
 * A window that drives the script by being polled: each PollMessages call on an open window plays
 * one script frame and then collects the waiting messages. What the caller sets is written to the
 * window record, while cursor and focus are read from the script devices. The open flag and client
 * size are also kept here, for the checks and for PictureArea.
 */
#include "platform/headless/window_headless.h"

#include <memory>

#include "platform/script/script_devices.h"
#include "platform/script/script_player.h"

namespace platform::headless {
namespace {

class HeadlessWindow final : public Window {
public:
    ~HeadlessWindow() override { Close(); }

    bool Open(const WindowSettings& settings) override {
        // Opening an open window again closes it first, script included; on a closed one this does
        // nothing.
        Close();
        width_ = settings.clientWidth;
        height_ = settings.clientHeight;
        script_.OpenFromEnvironment();
        // Raise requests made before the opening count as seen, so they do not raise this window.
        raisesSeen_ = RaiseRequestCount();
        script::UpdateRecord([&](script::WindowRecord& r) {
            r.open = true;
            r.caption = settings.caption;
            r.clientWidth = settings.clientWidth;
            r.clientHeight = settings.clientHeight;
            r.fullScreen = settings.fullScreen;
            r.visible = settings.visible;
            r.minimized = false;
            r.polls = 0;
        });
        open_ = true;
        return true;
    }

    void Close() override {
        // Makes a second Close harmless, such as the destructor's after an explicit one: the
        // record is not touched again.
        if (!open_) return;
        open_ = false;
        script_.Close();
        script::UpdateRecord([](script::WindowRecord& r) {
            r.open = false;
            r.visible = false;
        });
    }

    bool IsOpen() const override { return open_; }

    void Show(bool visible) override {
        script::UpdateRecord([&](script::WindowRecord& r) { r.visible = visible; });
    }
    // Sent as a window event; the record's `minimized` is not written here, unlike in Raise, which
    // clears it directly.
    void Minimize() override { script::SendWindowEvent(script::WindowEvent::Minimize); }
    bool SetPosition(int x, int y) override {
        if (!open_) return false;
        script::UpdateRecord([&](script::WindowRecord& r) { r.x = x, r.y = y; });
        return true;
    }
    bool SetClientSize(int width, int height) override {
        // A refused size leaves both the record and the size PictureArea uses unchanged.
        if (!open_ || width <= 0 || height <= 0) return false;
        width_ = width;
        height_ = height;
        script::UpdateRecord([&](script::WindowRecord& r) { r.clientWidth = width, r.clientHeight = height; });
        return true;
    }
    void SetFullScreen(bool fullScreen) override {
        script::UpdateRecord([&](script::WindowRecord& r) { r.fullScreen = fullScreen; });
    }
    void ShowCursor(bool shown) override {
        script::UpdateRecord([&](script::WindowRecord& r) { r.cursorShown = shown; });
    }
    void SetTextInput(bool enabled) override {
        script::UpdateRecord([&](script::WindowRecord& r) { r.textInput = enabled; });
    }
    void Raise() override {
        script::UpdateRecord([](script::WindowRecord& r) {
            ++r.raised;
            r.minimized = false;
            r.visible = true;
        });
    }

    void PollMessages(std::vector<WindowMessage>& out) override {
        if (!open_) return;
        // Played before the messages are taken, so what this frame's events queue can go out in
        // the same poll.
        script_.PlayFrame();
        const std::uint32_t raises = RaiseRequestCount();
        // Only a difference matters: if the count went from 2 to 5 since the last poll, the window
        // is raised once.
        if (raises != raisesSeen_) {
            raisesSeen_ = raises;
            Raise();
        }
        script::UpdateRecord([](script::WindowRecord& r) { ++r.polls; });
        script::TakeMessages(out);
    }

    void GetCursorPosition(int* x, int* y) override { script::GetMouse(x, y); }
    void WarpCursor(int x, int y) override { script::MoveMouse(x, y); }
    bool HasFocus() const override { return open_ && script::IsActive(); }

    // Follows the size last accepted by Open or SetClientSize, passed as both pairs.
    Letterbox PictureArea() const override { return FitPicture(width_, height_, width_, height_); }
    // There is no host window behind this one, so callers must cope with null.
    void* NativeHandle() const override { return nullptr; }

private:
    bool open_ = false;
    int width_ = 0, height_ = 0;
    script::ScriptPlayer script_;
    std::uint32_t raisesSeen_ = 0;
};

}  // namespace

std::unique_ptr<Window> CreateHeadlessWindow() { return std::make_unique<HeadlessWindow>(); }

}  // namespace platform::headless

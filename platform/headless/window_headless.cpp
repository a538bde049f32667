#include "platform/headless/window_headless.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/diagnostics.h"
#include "platform/headless/script_stream.h"
#include "platform/text.h"

namespace platform::headless {
namespace {

// MORVEL_INPUT names a script of timed input, played from its file as the
// frames reach it; a script that cannot be read is reported and the run goes
// on without it.
bool OpenScriptFromEnvironment(ScriptStream* script, std::string* name) {
    const char* path = std::getenv("MORVEL_INPUT");
    if (!path || !*path) return false;
    *name = path;
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) {
        ReportError(Utf8ToSjis(std::string("MORVEL_INPUT: cannot open ") + path));
        return false;
    }
    std::string error;
    if (!script->Open(std::move(file), &error)) {
        ReportError(Utf8ToSjis(std::string("MORVEL_INPUT: ") + path + ": " + error));
        return false;
    }
    return true;
}

class HeadlessWindow final : public Window {
public:
    ~HeadlessWindow() override { Close(); }

    bool Open(const WindowSettings& settings) override {
        Close();
        width_ = settings.clientWidth;
        height_ = settings.clientHeight;
        frame_ = 0;
        hasScript_ = OpenScriptFromEnvironment(&script_, &scriptPath_);
        if (hasScript_ && script_.UsesJoystick() && JoystickCountHeadless() == 0) AddJoystick(JoystickCaps{});
        raisesSeen_ = RaiseRequestCount();
        UpdateRecord([&](WindowRecord& r) {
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
        if (!open_) return;
        open_ = false;
        UpdateRecord([](WindowRecord& r) {
            r.open = false;
            r.visible = false;
        });
    }

    bool IsOpen() const override { return open_; }

    void Show(bool visible) override {
        UpdateRecord([&](WindowRecord& r) { r.visible = visible; });
    }
    void Minimize() override { SendWindowEvent(WindowEvent::Minimize); }
    bool SetPosition(int x, int y) override {
        if (!open_) return false;
        UpdateRecord([&](WindowRecord& r) { r.x = x, r.y = y; });
        return true;
    }
    bool SetClientSize(int width, int height) override {
        if (!open_ || width <= 0 || height <= 0) return false;
        width_ = width;
        height_ = height;
        UpdateRecord([&](WindowRecord& r) { r.clientWidth = width, r.clientHeight = height; });
        return true;
    }
    void SetFullScreen(bool fullScreen) override {
        UpdateRecord([&](WindowRecord& r) { r.fullScreen = fullScreen; });
    }
    void ShowCursor(bool shown) override {
        UpdateRecord([&](WindowRecord& r) { r.cursorShown = shown; });
    }
    void SetTextInput(bool enabled) override {
        UpdateRecord([&](WindowRecord& r) { r.textInput = enabled; });
    }
    void Raise() override {
        UpdateRecord([](WindowRecord& r) {
            ++r.raised;
            r.minimized = false;
            r.visible = true;
        });
    }

    void PollMessages(std::vector<WindowMessage>& out) override {
        if (!open_) return;
        if (hasScript_) PlayScriptFrame();
        ++frame_;
        const std::uint32_t raises = RaiseRequestCount();
        if (raises != raisesSeen_) {
            raisesSeen_ = raises;
            Raise();
        }
        UpdateRecord([](WindowRecord& r) { ++r.polls; });
        TakeMessages(out);
    }

    void GetCursorPosition(int* x, int* y) override { GetMouse(x, y); }
    void WarpCursor(int x, int y) override { MoveMouse(x, y); }
    bool HasFocus() const override { return open_ && IsActive(); }

    Letterbox PictureArea() const override { return FitPicture(width_, height_, width_, height_); }
    void* NativeHandle() const override { return nullptr; }

private:
    void PlayScriptFrame() {
        ScriptEvent event;
        while (script_.Next(frame_, &event)) ApplyScriptEvent(event);
        if (!script_.Error().empty()) {
            ReportError(Utf8ToSjis("MORVEL_INPUT: " + scriptPath_ + ": " + script_.Error()));
            hasScript_ = false;
        }
    }

    bool open_ = false;
    int width_ = 0, height_ = 0;
    ScriptStream script_;
    std::string scriptPath_;
    bool hasScript_ = false;
    std::uint32_t frame_ = 0;
    std::uint32_t raisesSeen_ = 0;
};

}  // namespace

std::unique_ptr<Window> CreateHeadlessWindow() { return std::make_unique<HeadlessWindow>(); }

}  // namespace platform::headless

/*
 * Opens the game's window with SDL and turns SDL's events into the window messages the game reads.
 * Opening starts the video system, or takes over the one a check left running, and closing gives
 * it back. Each poll serves raise requests, advances the input script, drains SDL's queue and then
 * adds the script's messages. An open script stands in for the host's mouse, keys and focus. The
 * game deals in picture coordinates throughout; they are mapped to and from the window through the
 * letterboxed picture area.
 */
#include "platform/sdl/window_sdl.h"

#include <atomic>
#include <cstring>
#include <string>

#include "platform/diagnostics.h"
#include "platform/input.h"
#include "platform/script/script_devices.h"
#include "platform/script/script_player.h"
#include "platform/sdl/compose_cache.h"
#include "platform/sdl/scancode_table.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/session_bus.h"
#include "platform/startup_trace.h"
#include "platform/text.h"

namespace platform::sdl {
namespace {

// The video system CanOpenWindows started and left running for the first
// window to take over: starting it costs a connection to the display server
// and the keyboard's input method set-up (tens of milliseconds), and when the
// check's connection was the server's only client, a server may even reset
// itself before it takes the next one.
std::atomic<bool> videoHeldByCheck{false};

// Opens SDL and starts its video system; error says why it could not.
bool InitVideo(std::string& error) {
    if (!OpenLibrary(&error)) return false;
    MarkStartupPhase("library_loaded");
    // These three set environment variables that are read while the video system starts, so they
    // have to come before SDL_InitSubSystem.
    SkipSessionBusLaunch();
    UseEmptyComposeTable();
    UseComposeCache();
    if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        MarkStartupPhase("x_connected");
        // Only the X11 driver uses the X library's compose table; under another driver the folder
        // would serve nothing.
        if (const char* driver = Sdl().SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
            PrepareComposeCache();
        return true;
    }
    error = Sdl().SDL_GetError();
    return false;
}

bool StartVideo(std::string& error) {
    // The exchange hands the held start to one caller only. SDL counts its starts, so the window
    // that takes this one over also gives it back when it closes; the next window starts its own.
    if (videoHeldByCheck.exchange(false)) return true;
    return InitVideo(error);
}

// Middle and extra buttons drop out: left and middle held together give kButtonLeft alone.
MessageWParam ButtonBits(Uint32 state) {
    return ((state & SDL_BUTTON_LMASK) ? msg::kButtonLeft : 0) | ((state & SDL_BUTTON_RMASK) ? msg::kButtonRight : 0);
}

// Holds one start of the video system for as long as window_ is set; a failed Open keeps neither.
class SdlWindow final : public Window {
public:
    ~SdlWindow() override { Close(); }

    bool Open(const WindowSettings& settings) override {
        // Reopening lets the old window and its start of the video system go first, so that each
        // start is matched by one quit.
        Close();
        std::string why;
        if (!StartVideo(why)) {
            ReportError(Utf8ToSjis("cannot start the video system: " + why));
            return false;
        }
        // A full-screen game that loses the focus stays where it is.
        Sdl().SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The click that makes the window active again is the player's too
        // (a button, a page turned): the X11 video driver would drop it.
        Sdl().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The size of the game's picture, not of the window: in full screen the window covers the
        // desktop and PictureArea fits the picture into it.
        pictureWidth_ = settings.clientWidth;
        pictureHeight_ = settings.clientHeight;
        fullScreen_ = settings.fullScreen;
        Uint32 flags = settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const int position = settings.centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
        window_ = Sdl().SDL_CreateWindow(SjisToUtf8(settings.caption).c_str(), position, position, pictureWidth_,
                                         pictureHeight_, flags);
        if (!window_) {
            ReportError(Utf8ToSjis(std::string("cannot create the window: ") + Sdl().SDL_GetError()));
            // Close does nothing without a window, so the start taken above is given back here.
            Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        MarkStartupPhase("window_made");
        windowId_ = Sdl().SDL_GetWindowID(window_);
        // Requests made before this window opened count as seen; only later ones raise it.
        raisesSeen_ = RaiseRequestCount();
        script_.OpenFromEnvironment();
        return true;
    }

    // Does nothing when no window is open, so Open and the destructor call it unconditionally. The
    // order is fixed: the renderer, then the window, then the video system they both live in.
    void Close() override {
        if (!window_) return;
        script_.Close();
        Sdl().SDL_StopTextInput();
        // A renderer (the display's) goes with its window, never after it.
        if (SDL_Renderer* renderer = Sdl().SDL_GetRenderer(window_)) Sdl().SDL_DestroyRenderer(renderer);
        Sdl().SDL_DestroyWindow(window_);
        window_ = nullptr;
        Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL keeps per-thread data (its error text) for the application
        // thread, which it did not start and so never cleans up itself.
        Sdl().SDL_TLSCleanup();
    }

    bool IsOpen() const override { return window_ != nullptr; }

    void Show(bool visible) override {
        if (!window_) return;
        if (visible)
            Sdl().SDL_ShowWindow(window_);
        else
            Sdl().SDL_HideWindow(window_);
    }

    void Minimize() override {
        if (window_) Sdl().SDL_MinimizeWindow(window_);
    }

    bool SetPosition(int x, int y) override {
        // In full screen the position is refused and not remembered: a return to a window centres
        // it.
        if (!window_ || fullScreen_) return false;
        Sdl().SDL_SetWindowPosition(window_, x, y);
        return true;
    }

    bool SetClientSize(int width, int height) override {
        if (!window_ || width <= 0 || height <= 0) return false;
        pictureWidth_ = width;
        pictureHeight_ = height;
        // In full screen the new size is only remembered. PictureArea fits the picture by it from
        // the next call on, and SetFullScreen(false) gives it to the window.
        if (!fullScreen_) Sdl().SDL_SetWindowSize(window_, width, height);
        return true;
    }

    void SetFullScreen(bool fullScreen) override {
        if (!window_) return;
        // The flag changes only after SDL has agreed, so after a failure it still tells the mode
        // the window is in.
        if (Sdl().SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            ReportError(Utf8ToSjis(std::string("cannot change the window mode: ") + Sdl().SDL_GetError()));
            return;
        }
        fullScreen_ = fullScreen;
        if (!fullScreen) {
            // The picture's size may have changed during full screen, so the window is given the
            // latest one.
            Sdl().SDL_SetWindowSize(window_, pictureWidth_, pictureHeight_);
            Sdl().SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    // Before SDL is open there is no cursor or text input of it to change.
    void ShowCursor(bool shown) override {
        if (LibraryOpen()) Sdl().SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }

    void SetTextInput(bool enabled) override {
        if (!LibraryOpen()) return;
        if (enabled)
            Sdl().SDL_StartTextInput();
        else
            Sdl().SDL_StopTextInput();
    }

    void Raise() override {
        if (!window_) return;
        // A hidden or minimised window has to be shown and restored before it can come to the
        // front.
        Sdl().SDL_ShowWindow(window_);
        Sdl().SDL_RestoreWindow(window_);
        Sdl().SDL_RaiseWindow(window_);
    }

    void PollMessages(std::vector<WindowMessage>& out) override {
        if (!window_) return;
        const std::uint32_t raises = RaiseRequestCount();
        // The counts are only compared for a difference, so several requests between two polls
        // make one raise.
        if (raises != raisesSeen_) {
            raisesSeen_ = raises;
            Raise();
        }
        // A script's events of the frame come after the host's, as the
        // headless window delivers them.
        script_.PlayFrame();
        SDL_Event event;
        while (Sdl().SDL_PollEvent(&event)) Translate(event, out);
        if (script_.IsOpen()) script::TakeMessages(out);
    }

    void GetCursorPosition(int* x, int* y) override {
        // The script's mouse is already in picture coordinates and skips the mapping below.
        if (script_.IsOpen()) return script::GetMouse(x, y);
        int wx = 0, wy = 0;
        // SDL's window-relative position follows the mouse only while it is over the window.
        // Elsewhere the place is worked out from the desktop: a mouse at 500 with the window's
        // left edge at 600 gives -100.
        if (window_ && Sdl().SDL_GetMouseFocus() == window_) {
            Sdl().SDL_GetMouseState(&wx, &wy);
        } else if (window_) {
            int gx = 0, gy = 0, left = 0, top = 0;
            Sdl().SDL_GetGlobalMouseState(&gx, &gy);
            Sdl().SDL_GetWindowPosition(window_, &left, &top);
            wx = gx - left;
            wy = gy - top;
        }
        WindowToPicture(PictureArea(), wx, wy, x, y);
    }

    void WarpCursor(int x, int y) override {
        if (!window_) return;
        // Only the script's mouse moves; the host's pointer is left where it is.
        if (script_.IsOpen()) return script::MoveMouse(x, y);
        int wx = 0, wy = 0;
        PictureToWindow(PictureArea(), x, y, &wx, &wy);
        Sdl().SDL_WarpMouseInWindow(window_, wx, wy);
    }

    bool HasFocus() const override {
        if (script_.IsOpen()) return window_ && script::IsActive();
        return window_ && (Sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }

    Letterbox PictureArea() const override {
        int width = pictureWidth_, height = pictureHeight_;
        // Asked of SDL on each call, since no member holds the window's real size. Without a
        // window the picture's own size stands in for it.
        if (window_) Sdl().SDL_GetWindowSize(window_, &width, &height);
        return FitPicture(width, height, pictureWidth_, pictureHeight_);
    }

    void* NativeHandle() const override { return window_; }

private:
    // Packs a window point into a message parameter, in picture coordinates.
    MessageLParam PicturePoint(int wx, int wy) const {
        int x = 0, y = 0;
        WindowToPicture(PictureArea(), wx, wy, &x, &y);
        return PackPoint(x, y);
    }

    // While a script plays, it is the player: the host's keys, mouse and
    // focus are left out (the script's come through the script devices),
    // and the host's closing, sizing and exposing of the window still count.
    static bool ScriptedAway(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_KEYDOWN:
            case SDL_KEYUP: return true;
            case SDL_WINDOWEVENT:
                return event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            default: return false;
        }
    }

    // Adds at most one message for an event. Window and mouse events of other windows, other mouse
    // buttons and keys without a key number add none.
    void Translate(const SDL_Event& event, std::vector<WindowMessage>& out) {
        // Comes before the switch, so that the host's keys do not reach NoteKeyEvent either while
        // a script is open.
        if (script_.IsOpen() && ScriptedAway(event)) return;
        switch (event.type) {
            // SDL can send this after its last window is closed too, so closing the window may
            // bring kClose twice.
            case SDL_QUIT: out.push_back({msg::kClose, 0, 0}); break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != windowId_) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.push_back({msg::kClose, 0, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({msg::kActivateApp, 1, 0}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({msg::kActivateApp, 0, 0}); break;
                    case SDL_WINDOWEVENT_MINIMIZED: out.push_back({msg::kSize, msg::kSizeMinimized, 0}); break;
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Carries the picture's size, not the window's, in keeping with the mouse
                        // points.
                        out.push_back({msg::kSize, msg::kSizeMaximized, PackPoint(pictureWidth_, pictureHeight_)});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.push_back({msg::kSize, msg::kSizeRestored, PackPoint(pictureWidth_, pictureHeight_)});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: out.push_back({msg::kPaint, 0, 0}); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.windowID != windowId_) break;
                out.push_back(
                    {msg::kMouseMove, ButtonBits(event.motion.state), PicturePoint(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (event.button.windowID != windowId_) break;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                std::uint32_t message = 0;
                if (event.button.button == SDL_BUTTON_LEFT)
                    message = down ? msg::kLButtonDown : msg::kLButtonUp;
                else if (event.button.button == SDL_BUTTON_RIGHT)
                    message = down ? msg::kRButtonDown : msg::kRButtonUp;
                else
                    break;
                // A button event does not say which other buttons are held, so SDL is asked. Its
                // answer is the state at this moment, which may already count events still waiting
                // in the queue.
                out.push_back({message, ButtonBits(Sdl().SDL_GetMouseState(nullptr, nullptr)),
                               PicturePoint(event.button.x, event.button.y)});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The scan code names the key's place on the keyboard, so the player's layout does
                // not change the result.
                const int code = KeyCodeFromScancode(event.key.keysym.scancode);
                if (code == 0) break;
                // A key held down is pressed once: its repeats go out as messages marked with the
                // repeat bit, but are not noted as new presses.
                if (!event.key.repeat) NoteKeyEvent(code, event.type == SDL_KEYDOWN);
                out.push_back({event.type == SDL_KEYDOWN ? msg::kKeyDown : msg::kKeyUp,
                               static_cast<MessageWParam>(code), event.key.repeat ? msg::kKeyRepeatBit : 0});
                break;
            }
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    // SDL's events name their window by this number, not by pointer; Translate compares it.
    Uint32 windowId_ = 0;
    // The defaults serve PictureArea when it is asked before the first Open.
    int pictureWidth_ = 640, pictureHeight_ = 480;
    bool fullScreen_ = false;
    std::uint32_t raisesSeen_ = 0;
    script::ScriptPlayer script_;
};

}  // namespace

std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

// Answers by really starting the video system, and on success leaves it running for the next Open.
// Asking again before then starts nothing more; once a window has taken the start over, a new
// check makes and holds another.
bool CanOpenWindows(std::string* reason) {
    if (videoHeldByCheck) return true;
    std::string why;
    if (!InitVideo(why)) {
        if (reason) *reason = why;
        return false;
    }
    videoHeldByCheck = true;
    return true;
}

}  // namespace platform::sdl

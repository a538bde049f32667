#pragma once
// SDL, opened when the sdl backend is first used rather than with the
// program: it brings some fifty libraries of its own (X11, Wayland, DRM,
// sound servers...) that a headless run never needs. The functions are typed
// from SDL's own header; the backend calls them as Sdl().SDL_Name(...).

#include <SDL.h>

#include <string>

namespace platform::sdl {

#define MORVEL_SDL_FUNCTIONS(X) \
    X(SDL_CloseAudioDevice) \
    X(SDL_CreateRenderer) \
    X(SDL_CreateTexture) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyRenderer) \
    X(SDL_DestroyTexture) \
    X(SDL_DestroyWindow) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetError) \
    X(SDL_GetGlobalMouseState) \
    X(SDL_GetKeyboardFocus) \
    X(SDL_GetKeyboardState) \
    X(SDL_GetMouseFocus) \
    X(SDL_GetMouseState) \
    X(SDL_GetRenderer) \
    X(SDL_GetRendererOutputSize) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowFromID) \
    X(SDL_GetWindowID) \
    X(SDL_GetWindowPosition) \
    X(SDL_GetWindowSize) \
    X(SDL_HideWindow) \
    X(SDL_InitSubSystem) \
    X(SDL_JoystickClose) \
    X(SDL_JoystickGetAttached) \
    X(SDL_JoystickGetAxis) \
    X(SDL_JoystickGetButton) \
    X(SDL_JoystickNumAxes) \
    X(SDL_JoystickNumButtons) \
    X(SDL_JoystickOpen) \
    X(SDL_JoystickUpdate) \
    X(SDL_MinimizeWindow) \
    X(SDL_NumJoysticks) \
    X(SDL_OpenAudioDevice) \
    X(SDL_PauseAudioDevice) \
    X(SDL_PollEvent) \
    X(SDL_QueryTexture) \
    X(SDL_QuitSubSystem) \
    X(SDL_RaiseWindow) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderPresent) \
    X(SDL_RenderReadPixels) \
    X(SDL_RestoreWindow) \
    X(SDL_SetHint) \
    X(SDL_SetRenderDrawColor) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_SetWindowPosition) \
    X(SDL_SetWindowSize) \
    X(SDL_ShowCursor) \
    X(SDL_ShowWindow) \
    X(SDL_StartTextInput) \
    X(SDL_StopTextInput) \
    X(SDL_TLSCleanup) \
    X(SDL_UpdateTexture) \
    X(SDL_WarpMouseInWindow) \
    X(SDL_WasInit)

struct Library {
#define MORVEL_SDL_POINTER(name) decltype(&::name) name = nullptr;
    MORVEL_SDL_FUNCTIONS(MORVEL_SDL_POINTER)
#undef MORVEL_SDL_POINTER
};

// Opens the library on the first call; false when it cannot be opened or
// lacks a function (error, when given, then says why, UTF-8).
bool OpenLibrary(std::string* error = nullptr);
// Whether it is open. Until it is, nothing of SDL was started, so a call
// that only changes what SDL has started can be left out.
bool LibraryOpen();
// The functions, once OpenLibrary succeeded.
const Library& Sdl();

}  // namespace platform::sdl

// SDL2 reached at run time: the library and its fifty-odd dependencies are mapped only when
// a window is wanted, so a batch run starts without them. SDL's headers still give the
// types, constants and function signatures at compile time.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace dipole::platform::views {

// The SDL functions the window view calls (SDL_BlitSurface is a macro for SDL_UpperBlit).
// One function a line: clang-format folds a longer X-macro line differently on each pass.
#define DIPOLE_SDL_FUNCTIONS(X) \
  X(SetHint)                    \
  X(Init)                       \
  X(Quit)                       \
  X(QuitSubSystem)              \
  X(GetCurrentVideoDriver)      \
  X(GetDesktopDisplayMode)      \
  X(CreateWindow)               \
  X(DestroyWindow)              \
  X(StopTextInput)              \
  X(GetWindowWMInfo)            \
  X(GetWindowSurface)           \
  X(UpdateWindowSurface)        \
  X(FillRect)                   \
  X(MapRGB)                     \
  X(CreateRGBSurfaceWithFormat) \
  X(FreeSurface)                \
  X(LockSurface)                \
  X(UnlockSurface)              \
  X(UpperBlit)                  \
  X(PollEvent)                  \
  X(PushEvent)

struct SdlLibrary {
#define DIPOLE_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  DIPOLE_SDL_FUNCTIONS(DIPOLE_SDL_POINTER)
#undef DIPOLE_SDL_POINTER
};

// The library with every function resolved, loaded on the first call and kept for the life
// of the process; nullptr when it cannot be loaded or lacks a function (then the graph is
// drawn in the terminal). Each soname is tried once.
const SdlLibrary* LoadSdlLibrary(const char* soname);

}  // namespace dipole::platform::views

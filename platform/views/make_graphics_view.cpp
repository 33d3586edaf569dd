// Chooses how the graphics screen is shown: a window when a graphical display answers,
// braille cells in the terminal otherwise.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/graphics_view.h"
#include "platform/views/braille_view.h"
#include "platform/views/sdl_view.h"

namespace dipole::platform {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<GraphicsView> MakeGraphicsView(TerminalOutput& terminal) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) {
    // The terminal face owns SIGINT and SIGTERM (it restores the terminal); SDL must not
    // turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A black and white picture needs no OpenGL: draw through the window system's own
    // framebuffer rather than a texture (which would start a GL driver and its threads).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      // Only a windowing system shows the window; SDL's fallbacks (offscreen, KMSDRM)
      // would hide the graph, so the terminal draws it then.
      const char* driver = SDL_GetCurrentVideoDriver();
      std::string_view name = driver != nullptr ? driver : "";
      if (name == "x11" || name == "wayland") return std::make_unique<views::SdlView>();
    }
    SDL_Quit();
  }
  return std::make_unique<views::BrailleView>(terminal);
}

}  // namespace dipole::platform

// Chooses how the graphics screen is shown: a window when a graphical display answers,
// the terminal's own picture otherwise (sixel, kitty, symbols or braille; chafa_view.h).
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/graphics_view.h"
#include "platform/views/braille_view.h"
#include "platform/views/chafa_view.h"
#include "platform/views/sdl_library.h"
#include "platform/views/sdl_view.h"

namespace dipole::platform {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL set up for the view, or nullptr when it cannot show a window here.
const views::SdlLibrary* StartSdl(const char* sdlLibrary) {
  const views::SdlLibrary* sdl = views::LoadSdlLibrary(sdlLibrary);
  if (sdl == nullptr) return nullptr;
  // The terminal face owns SIGINT and SIGTERM (it restores the terminal); SDL must not
  // turn them into quit events.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A black and white picture needs no OpenGL: draw through the window system's own
  // framebuffer rather than a texture (which would start a GL driver and its threads).
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl->Init(SDL_INIT_VIDEO) == 0) {
    // Only a windowing system shows the window; SDL's fallbacks (offscreen, KMSDRM)
    // would hide the graph, so the terminal draws it then.
    const char* driver = sdl->GetCurrentVideoDriver();
    std::string_view name = driver != nullptr ? driver : "";
    if (name == "x11" || name == "wayland") return sdl;
  }
  sdl->Quit();
  return nullptr;
}

// The picture in the terminal this process runs in.
std::unique_ptr<GraphicsView> MakeTerminalView(TerminalOutput& terminal) {
  // Every terminal of the VT100 line answers at once; a slow link gets half a second.
  constexpr int kReportWaitMs = 500;
  const views::TerminalPicture mode = views::ChooseTerminalPicture(
      std::getenv("DIPOLE_GRAPHICS"), std::getenv("TERM"), std::getenv("KITTY_WINDOW_ID"),
      [&terminal] { return terminal.AskDeviceAttributes(kReportWaitMs); });
  if (mode == views::TerminalPicture::kBraille)
    return std::make_unique<views::BrailleView>(terminal);
  return std::make_unique<views::ChafaView>(terminal, mode);
}

}  // namespace

std::unique_ptr<GraphicsView> MakeGraphicsView(TerminalOutput& terminal) {
  return MakeGraphicsViewWith(terminal, kSdlLibrary);
}

std::unique_ptr<GraphicsView> MakeGraphicsViewWith(TerminalOutput& terminal,
                                                   const char* sdlLibrary) {
  // Without a display SDL is not even loaded; nor when DIPOLE_GRAPHICS asks for the terminal.
  const char* asked = std::getenv("DIPOLE_GRAPHICS");
  const bool terminalAsked = asked != nullptr && views::ParseTerminalPicture(asked).has_value();
  if (!terminalAsked && (Set("DISPLAY") || Set("WAYLAND_DISPLAY"))) {
    if (const views::SdlLibrary* sdl = StartSdl(sdlLibrary)) {
      return std::make_unique<views::SdlView>(*sdl);
    }
  }
  return MakeTerminalView(terminal);
}

}  // namespace dipole::platform

// How the real face shows the graphics screen: an SDL window when a display is available,
// otherwise a picture in the terminal (views/chafa_view.h). The terminal's key wait drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"

namespace dipole::platform {

// The terminal as the braille view sees it.
class TerminalOutput {
 public:
  virtual ~TerminalOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // Asks the terminal what it is (Primary Device Attributes, ESC [ c) and returns its
  // report, "ESC [ ? 63 ; 4 ; ... c", or "" when it cannot be asked or gave none within
  // timeoutMs. Keys typed meanwhile stay keys; the report is never taken for one.
  virtual std::string AskDeviceAttributes(int /*timeoutMs*/) { return {}; }
};

class GraphicsView {
 public:
  virtual ~GraphicsView() = default;
  // Puts the framebuffer on view (called when a key wait begins in a graphics mode, and on
  // a terminal resize).
  virtual void Show(const Framebuffer& pixels) = 0;
  virtual void Hide() = 0;  // the text screen is back
  // A descriptor that becomes readable when the view has events (-1: none; poll stdin only).
  virtual int EventFd() const = 0;
  // Handles pending events without blocking; true when a key was pressed in the view or the
  // window was closed (both count as one key press).
  virtual bool PumpEvents() = 0;
  // True when the view draws into the terminal itself.
  virtual bool UsesTerminal() const = 0;
};

// SDL2 window when a graphical display is available and SDL starts; otherwise the terminal's
// picture: DIPOLE_GRAPHICS=braille|symbols|sixel|kitty when set (which also passes over the
// window), else kitty or sixel where TERM or KITTY_WINDOW_ID say the terminal shows them,
// else chafa symbols with the graph's text as text. SDL is loaded here, at the first view,
// not at program start.
std::unique_ptr<GraphicsView> MakeGraphicsView(TerminalOutput& terminal);

// The same with SDL loaded from `sdlLibrary` (a soname or path); one that does not load,
// or lacks a function the window needs, gives the terminal's picture.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
std::unique_ptr<GraphicsView> MakeGraphicsViewWith(TerminalOutput& terminal,
                                                   const char* sdlLibrary);

}  // namespace dipole::platform

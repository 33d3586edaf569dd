// The graphics screen drawn into the terminal in Unicode braille (U+2800 block): each
// character cell holds 2 x 4 dots. Used when no graphical display is available.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "platform/graphics_view.h"
#include "platform/views/area_scale.h"

namespace dipole::platform::views {

// Character cells of the picture in a terminal of rows x columns: a 4:3 picture, taking
// a character cell to be twice as tall as it is wide.
GridSize BrailleCells(int rows, int columns);

// The whole screen update: clear, then each row of cells addressed from the top left,
// empty cells as blanks and trailing blanks left out.
std::string RenderBraille(const Framebuffer& pixels, int rows, int columns);

class BrailleView : public GraphicsView {
 public:
  explicit BrailleView(TerminalOutput& terminal) : terminal_(terminal) {}
  void Show(const Framebuffer& pixels) override;
  void Hide() override {}  // the text screen redraws itself
  int EventFd() const override { return -1; }
  bool PumpEvents() override { return false; }
  bool UsesTerminal() const override { return true; }

 private:
  TerminalOutput& terminal_;
};

}  // namespace dipole::platform::views

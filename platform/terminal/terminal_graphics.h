// The graphics screen of the real face: the framebuffer screen, with every mode switch
// told to the terminal (which clears its text screen and, back in mode 0, hides the view).
#pragma once

#include "platform/framebuffer_graphics.h"
#include "platform/terminal/terminal.h"

namespace dipole::platform::terminal {

class TerminalGraphics : public Graphics {
 public:
  explicit TerminalGraphics(Terminal& terminal) : terminal_(terminal) {
    terminal_.AttachGraphics(screen_);
  }

  void SetScreenMode(int16_t mode) override {
    screen_.SetScreenMode(mode);  // an invalid mode throws before anything changes
    terminal_.ScreenModeChanged(mode);
  }
  int16_t ScreenMode() const override { return screen_.ScreenMode(); }
  void ClearScreen() override { screen_.ClearScreen(); }
  void DrawLine(Real x1, Real y1, Real x2, Real y2, uint16_t style) override {
    screen_.DrawLine(x1, y1, x2, y2, style);
  }
  void DrawLineTo(Real x, Real y, uint16_t style) override { screen_.DrawLineTo(x, y, style); }
  void DrawBox(Real x1, Real y1, Real x2, Real y2) override { screen_.DrawBox(x1, y1, x2, y2); }
  const Framebuffer& Pixels() const override { return screen_.Pixels(); }
  void NoteText(const TextNote& note) override { screen_.NoteText(note); }

 private:
  Terminal& terminal_;
  FramebufferGraphics screen_;
};

}  // namespace dipole::platform::terminal

// Brings a terminal's picture of the text screen up to date with one string of
// cursor-addressing sequences: only the changed stretch of each changed row is sent.
#pragma once

#include <array>
#include <string>

#include "platform/text_screen.h"

namespace dipole::platform::terminal {

// A byte the terminal could take for a control or a broken character shows as '?'.
char Displayable(char c);

class ScreenPainter {
 public:
  // The terminal's picture is unknown (start, resize, after the graph): the next Paint
  // clears the terminal and draws every row.
  void Invalidate() { valid_ = false; }
  // The update since the last call; empty when nothing changed. With showCursor the
  // cursor is left visible at the screen's cursor (a line is being typed), else hidden.
  std::string Paint(const TextScreen& screen, bool showCursor);

 private:
  std::array<std::string, kScreenRows + 1> shown_;
  bool valid_ = false;
  bool cursorShown_ = false;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

// The screen as plain text: trailing blanks of each row and trailing empty rows left out,
// each row ended by a line feed.
std::string PlainText(const TextScreen& screen);

}  // namespace dipole::platform::terminal

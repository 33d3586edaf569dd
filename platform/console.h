// The 80x25 text screen. Rows and columns count from 1 at the top left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dipole::platform {

constexpr int16_t kScreenRows = 25;
constexpr int16_t kScreenColumns = 80;

class Console {
 public:
  virtual ~Console() = default;

  virtual void ClearScreen() = 0;  // blanks the text screen, cursor to (1, 1)
  virtual void MoveCursor(int16_t row, int16_t column) = 0;
  virtual void WriteText(std::string_view text) = 0;  // at the cursor, no line end
  virtual void NewLine() = 0;                         // cursor to column 1 of the next row
  // Reads one typed line (echoed as typed, at most 255 characters, Backspace edits, Enter
  // ends it). Returns the line without its end; the cursor then stands at column 1 of the
  // next row. Standard input closed: RunTimeError kInputPastEnd.
  virtual std::string ReadLine() = 0;
  // One short 800 Hz tone, then a wait of eight clock ticks (about 0.44 s).
  virtual void Beep() = 0;
};

}  // namespace dipole::platform

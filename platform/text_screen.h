// The 80x25 text screen kept in memory: cells and cursor, rows and columns from 1. Writing
// the last column moves the cursor to the next row at once; past row 25 the screen
// scrolls up one row.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace dipole::platform {

class TextScreen {
 public:
  TextScreen() { Clear(); }

  void Clear();
  // Off the 80x25 screen: RunTimeError 5 (argument out of range), cursor unchanged.
  void MoveCursor(int row, int column);
  void Write(std::string_view text);
  void NewLine();
  // Blanks the cell before the cursor and moves there, back over a wrap if need be.
  void BackSpace();

  const std::string& Row(int row) const { return rows_[row]; }  // 80 characters
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  std::array<std::string, kScreenRows + 1> rows_;  // [0] unused
  int row_ = 1;
  int column_ = 1;
};

}  // namespace dipole::platform

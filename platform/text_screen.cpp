/*
 * Keeps a grid of characters and a cursor that each operation leaves on a valid cell, which lets
 * Write index without checks. Write calls NewLine at the right edge, and NewLine scrolls at the
 * bottom.
 */
#include "platform/text_screen.h"

#include <string>

#include "platform/runtime_error.h"

namespace dipole::platform {

void TextScreen::Clear() {
  for (auto& row : rows_) row.assign(kScreenColumns, ' ');
  row_ = 1;
  column_ = 1;
}

void TextScreen::MoveCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    throw RunTimeError(RunTimeError::kIllegalFunctionCall,
                       "cursor position (" + std::to_string(row) + ", " + std::to_string(column) +
                           ") is off the 80x25 screen");
  }
  row_ = row;
  column_ = column;
}

void TextScreen::Write(std::string_view text) {
  for (char c : text) {
    rows_[row_][column_ - 1] = c;
    // Writing at (25, 80) stores the character, scrolls, and leaves the cursor at (25, 1).
    if (++column_ > kScreenColumns) NewLine();
  }
}

void TextScreen::NewLine() {
  column_ = 1;
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  for (int row = 1; row < kScreenRows; ++row) rows_[row] = std::move(rows_[row + 1]);
  // The last row was moved from, so it is refilled to full width.
  rows_[kScreenRows].assign(kScreenColumns, ' ');
}

void TextScreen::BackSpace() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  } else {
    return;
  }
  rows_[row_][column_ - 1] = ' ';
}

}  // namespace dipole::platform

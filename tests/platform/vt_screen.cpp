#include "vt_screen.h"

#include <cstdlib>

namespace dipole::testing {

VtScreen::VtScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  Clear();
}

void VtScreen::Clear() {
  cells_.assign(rows_, std::string(columns_, ' '));
}

void VtScreen::Put(char c) {
  if (row_ < rows_ && column_ < columns_) cells_[row_][column_] = c;
  if (column_ < columns_) ++column_;
}

void VtScreen::Sequence(const std::string& parameters, char final) {
  if (final == 'H') {
    int row = 1;
    int column = 1;
    if (!parameters.empty()) {
      row = std::atoi(parameters.c_str());
      auto semicolon = parameters.find(';');
      if (semicolon != std::string::npos) column = std::atoi(parameters.c_str() + semicolon + 1);
    }
    row_ = row - 1;
    column_ = column - 1;
  } else if (final == 'J' && parameters == "2") {
    Clear();
  } else if ((final == 'h' || final == 'l') && parameters == "?1049") {
    alternate_ = final == 'h';
    Clear();
  } else if ((final == 'h' || final == 'l') && parameters == "?25") {
    cursorVisible_ = final == 'h';
  }
}

void VtScreen::Feed(std::string_view bytes) {
  std::string text = pending_ + std::string(bytes);
  pending_.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x1b') {
      if (i + 1 >= text.size()) {
        pending_ = text.substr(i);
        return;
      }
      if (text[i + 1] != '[') {
        ++i;
        continue;
      }
      std::size_t end = i + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e)) ++end;
      if (end >= text.size()) {
        pending_ = text.substr(i);
        return;
      }
      Sequence(text.substr(i + 2, end - i - 2), text[end]);
      i = end;
    } else if (c == '\a') {
      ++bells_;
    } else if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      if (row_ + 1 < rows_) ++row_;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      // A UTF-8 character takes one cell: its continuation bytes do not move the cursor.
      if ((static_cast<unsigned char>(c) & 0xc0) == 0x80) continue;
      Put(static_cast<unsigned char>(c) >= 0x80 ? '#' : c);
    }
  }
}

std::string VtScreen::Row(int row) const {
  return row >= 1 && row <= rows_ ? cells_[row - 1] : std::string();
}

bool VtScreen::Contains(std::string_view text) const {
  for (const auto& row : cells_) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace dipole::testing

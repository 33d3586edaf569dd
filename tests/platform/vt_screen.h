// A small terminal emulator for the tests: enough of the sequences the terminal face
// sends (cursor addressing, clear, the alternate screen, cursor visibility, bell) to show
// what a user would see.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dipole::testing {

class VtScreen {
 public:
  VtScreen(int rows, int columns);
  void Feed(std::string_view bytes);

  std::string Row(int row) const;  // 1-based; the whole row, blanks included
  bool Contains(std::string_view text) const;
  int bells() const { return bells_; }
  bool alternate() const { return alternate_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }

 private:
  void Clear();
  void Put(char c);
  void Sequence(const std::string& parameters, char final);

  int rows_;
  int columns_;
  std::vector<std::string> cells_;
  int row_ = 0;
  int column_ = 0;
  int bells_ = 0;
  bool alternate_ = false;
  bool cursorVisible_ = true;
  std::string pending_;  // an escape sequence split across feeds
};

}  // namespace dipole::testing

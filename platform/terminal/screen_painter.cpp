/*
 * Turns a text screen into one string of escape sequences, or into plain text, and leaves the
 * writing to the caller. Paint compares each row with its record of what it last sent, and also
 * remembers the cursor's place and visibility. A returned string that is never written leaves that
 * record ahead of the terminal until Invalidate forces a full redraw.
 */
#include "platform/terminal/screen_painter.h"

namespace dipole::platform::terminal {

namespace {

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void AppendCells(std::string& out, const std::string& row, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) out += Displayable(row[i]);
}

std::size_t TrimmedLength(const std::string& row) {
  std::size_t length = row.size();
  while (length > 0 && row[length - 1] == ' ') --length;
  return length;
}

}  // namespace

char Displayable(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x7f ? c : '?';
}

std::string ScreenPainter::Paint(const TextScreen& screen, bool showCursor) {
  std::string out;
  if (!valid_) {
    out = "\x1b[?25l\x1b[H\x1b[2J";
    cursorShown_ = false;
    cursorRow_ = 0;
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string& text = screen.Row(row);
      std::size_t length = TrimmedLength(text);
      // The clear above already blanked the terminal, so trailing blanks need no bytes.
      if (length > 0) {
        out += MoveTo(row, 1);
        AppendCells(out, text, 0, length);
      }
      shown_[row] = text;
    }
    valid_ = true;
  } else {
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::string& text = screen.Row(row);
      std::string& shown = shown_[row];
      if (text == shown) continue;
      // Both scans rely on rows of equal length: the rows differ, so each stops at a mismatch.
      // "ABCD" over "AXYD" gives first 1 and last 3, so "BC" goes out at column 2.
      std::size_t first = 0;
      while (text[first] == shown[first]) ++first;
      std::size_t last = text.size();
      while (text[last - 1] == shown[last - 1]) --last;
      // Sent once, before the first changed row; for later rows out is no longer empty.
      if (cursorShown_ && out.empty()) out += "\x1b[?25l";  // no flicker while drawing
      out += MoveTo(row, static_cast<int>(first) + 1);
      AppendCells(out, text, first, last);
      shown = text;
      // Row 0 matches no 1-based row, so the check below sends a fresh move.
      cursorRow_ = 0;  // the terminal's cursor has moved
    }
    if (!out.empty() && cursorShown_) cursorShown_ = false;
  }
  if (showCursor) {
    if (cursorRow_ != screen.row() || cursorColumn_ != screen.column()) {
      out += MoveTo(screen.row(), screen.column());
      cursorRow_ = screen.row();
      cursorColumn_ = screen.column();
    }
    if (!cursorShown_) out += "\x1b[?25h";
    cursorShown_ = true;
  } else if (cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  return out;
}

std::string PlainText(const TextScreen& screen) {
  int lastRow = kScreenRows;
  while (lastRow > 0 && TrimmedLength(screen.Row(lastRow)) == 0) --lastRow;
  std::string out;
  for (int row = 1; row <= lastRow; ++row) {
    const std::string& text = screen.Row(row);
    AppendCells(out, text, 0, TrimmedLength(text));
    out += '\n';
  }
  return out;
}

}  // namespace dipole::platform::terminal

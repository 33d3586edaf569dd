// The output side of the terminal: the text screen, its painting, the size notice, the
// plain-text screens, the mode switches and giving the terminal back.
#include "platform/terminal/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/runtime_error.h"

namespace dipole::platform::terminal {

namespace {

// Eight ticks of the 18.2 Hz system clock.
constexpr std::chrono::milliseconds kBeepWait{440};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing left to tell it
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

Terminal::Terminal(TerminalOptions options)
    : options_(std::move(options)),
      inputTerminal_(::isatty(options_.inputFd) != 0),
      outputTerminal_(::isatty(options_.outputFd) != 0),
      tty_(options_.inputFd, options_.outputFd) {
  UpdateSize();
  Refresh();
}

Terminal::~Terminal() {
  Restore();
}

void Terminal::Restore() {
  if (restored_) return;
  if (!outputTerminal_) WritePlainScreen();
  tty_.Leave();
  restored_ = true;
}

void Terminal::ClearScreen() {
  screen_.Clear();
  Refresh();
}

void Terminal::MoveCursor(int16_t row, int16_t column) {
  screen_.MoveCursor(row, column);
}

void Terminal::WriteText(std::string_view text) {
  screen_.Write(text);
  Refresh();
}

void Terminal::NewLine() {
  screen_.NewLine();
  Refresh();
}

void Terminal::Beep() {
  Refresh();
  if (outputTerminal_ && !restored_) Write("\a");
  std::this_thread::sleep_for(kBeepWait);
}

void Terminal::Write(std::string_view bytes) {
  if (!restored_) WriteAll(options_.outputFd, bytes);
}

void Terminal::ScreenModeChanged(int16_t mode) {
  screen_.Clear();
  if (mode == 0 && viewShown_) {
    view_->Hide();
    viewShown_ = false;
    painter_.Invalidate();
  }
  Refresh();
}

void Terminal::Refresh(bool showCursor) {
  if (restored_ || !outputTerminal_) return;
  if (TtyState::RedrawDue()) {
    TtyState::Drain();
    OnWake();
  }
  if (viewShown_ && view_->UsesTerminal()) return;  // the graph owns the terminal
  PaintNow(showCursor);
}

void Terminal::PaintNow(bool showCursor) {
  if (restored_ || !outputTerminal_) return;
  if (rows_ < kScreenRows || columns_ < kScreenColumns) {
    // A garbled screen helps nobody: say what is needed, draw again once it is there.
    if (!tooSmall_ || noticeRows_ != rows_ || noticeColumns_ != columns_) {
      Write("\x1b[?25l\x1b[H\x1b[2JPlease enlarge the terminal to at least 80x25 (now " +
            std::to_string(columns_) + "x" + std::to_string(rows_) + ")");
      noticeRows_ = rows_;
      noticeColumns_ = columns_;
    }
    tooSmall_ = true;
    painter_.Invalidate();
    return;
  }
  tooSmall_ = false;
  Write(painter_.Paint(screen_, showCursor));
}

void Terminal::OnWake() {
  if (restored_ || !outputTerminal_) return;  // a resize of the terminal a log is written beside
  UpdateSize();
  if (viewShown_) {
    view_->Show(graphics_->Pixels());
    return;
  }
  painter_.Invalidate();
  PaintNow(typing_);
}

void Terminal::UpdateSize() {
  if (!outputTerminal_) return;
  struct winsize size {};
  if (::ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  }
}

void Terminal::AtWait(bool showCursor) {
  Refresh(showCursor);
  WritePlainScreen();
}

void Terminal::WritePlainScreen() {
  if (restored_ || outputTerminal_) return;
  std::string text = PlainText(screen_);
  if (text.empty() || text == lastPlainScreen_) return;
  lastPlainScreen_ = text;
  text += '\n';  // an empty line between screens
  WriteAll(options_.outputFd, text);
}

}  // namespace dipole::platform::terminal

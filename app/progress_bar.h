// A one-line progress bar on standard error, redrawn in place with a carriage return; only
// when standard error is a terminal, so logs and pipes get nothing.
#pragma once

#include <cstdio>

namespace dipole::app {

class ProgressBar {
 public:
  // `out` is drawn to when it is a terminal.
  ProgressBar(const char* label, int total, std::FILE* out = stderr);
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(int done);
  // Ends the line if anything was drawn, so what follows starts on a line of its own.
  void Finish();

 private:
  const char* label_;
  int total_;
  std::FILE* out_;  // null when not a terminal
  bool drawn_ = false;
};

}  // namespace dipole::app

// The progress bar draws only on a terminal.
#include "app/progress_bar.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace dipole::app {
namespace {

std::string Drain(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

TEST(ProgressBar, DrawsInPlaceOnATerminalAndEndsTheLine) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::FILE* out = ::fdopen(terminal, "w");
  ASSERT_NE(out, nullptr);
  {
    ProgressBar bar("run", 4, out);
    bar.Show(2);
    bar.Show(4);
  }
  std::fclose(out);
  const std::string shown = Drain(controller);
  ::close(controller);
  // The terminal turns the line end into CR LF.
  EXPECT_EQ(shown, "\rrun [" + std::string(20, '#') + std::string(20, ' ') + "] 2/4" + "\rrun [" +
                       std::string(40, '#') + "] 4/4\r\n");
}

TEST(ProgressBar, DrawsNothingWhenNotATerminal) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    ProgressBar bar("run", 4, out);
    bar.Show(1);
    bar.Finish();
  }
  EXPECT_EQ(std::ftell(out), 0);
  std::fclose(out);
}

}  // namespace
}  // namespace dipole::app

// The real binary in a real terminal: tmux at 80x25, keys sent with send-keys, the screen read
// with capture-pane. No graphical display, so the graph is drawn in the terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/paths.h"
#include "tmux_session.h"

namespace dipole {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testing::ScreenLine;
using testing::TmuxSession;

TEST(RealTerminal, RunsTheDialogueFromTitleToEndScreen) {
  if (!testing::TmuxInstalled()) GTEST_SKIP() << "tmux not installed";
  auto dir = testing::FreshTempDir();
  TmuxSession tmux(dir);
  tmux.Start(testing::Executable().string());

  std::string title = tmux.WaitFor("Any key ...");
  EXPECT_EQ(ScreenLine(title, 10), "                  CENTER-FED DIPOLE ABOVE REAL, LOSSY GROUND");
  EXPECT_EQ(ScreenLine(title, 23), std::string(59, ' ') + "Any key ...");

  tmux.Keys("x");
  std::string menu = tmux.WaitFor("Select Option");
  EXPECT_EQ(ScreenLine(menu, 1), "Select Option - Enter Appropriate Number:");
  EXPECT_EQ(ScreenLine(menu, 4), "         2 - Impedance vs Length");
  EXPECT_EQ(ScreenLine(menu, 10), "?");

  tmux.Keys("2 Enter");
  tmux.WaitFor("Ground Conductivity");
  tmux.Keys("0.01 Enter");
  tmux.WaitFor("Dielectric Constant");
  tmux.Keys("15 Enter");
  tmux.WaitFor("Dipole Height");
  tmux.Keys("7.5 Enter");
  std::string entry = tmux.WaitFor("Enter Freq");
  EXPECT_EQ(ScreenLine(entry, 1), "Enter Freq (MHz), Start/Stop Lengths (m), Radius (cm)");

  // Backspace edits the typed line before Enter.
  tmux.Keys("'7.1, 18, 24, 0.59' BSpace Enter");
  // The graph: braille cells (U+2800..U+28FF, UTF-8 lead bytes E2 A0..E2 A3) fill the screen.
  std::string graph = tmux.WaitFor("\xE2\xA0");
  EXPECT_EQ(graph.find("Enter Freq"), std::string::npos);

  tmux.Keys("x");
  std::string end = tmux.WaitFor("Output Data File");
  EXPECT_EQ(ScreenLine(end, 10), std::string(22, ' ') + "Output Data File is KERVANO.DAT ...");

  tmux.Keys("x");
  ASSERT_TRUE(tmux.WaitForFile(dir / "stty_after"));
  EXPECT_EQ(ReadFile(dir / "exit_code"), "0\n");
  std::string stty = ReadFile(dir / "stty_after");
  EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
  EXPECT_EQ(ReadFile(dir / "KERVANO.DAT"),
            ReadFile(testing::FixtureDir() / "driver" / "kind2.dat"));
}

}  // namespace
}  // namespace dipole

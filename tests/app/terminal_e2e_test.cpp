// The real binary in a real terminal: tmux at 80x25, keys sent with send-keys, the screen read
// with capture-pane. No graphical display, so the graph is drawn in the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/paths.h"

namespace dipole {
namespace {

std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TmuxSession {
 public:
  explicit TmuxSession(const std::filesystem::path& dir)
      : socket_("dipole-e2e-" + std::to_string(::getpid())), dir_(dir) {}
  ~TmuxSession() { Run(Tmux() + " kill-server 2>/dev/null"); }

  void Start(const std::string& program) {
    std::string script = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                         program + "'; echo $? > exit_code; stty -a > stty_after; sleep 60";
    Run(Tmux() + " -f /dev/null new-session -d -s e2e -x 80 -y 25 \"" + script + "\"");
  }
  std::string Screen() { return Run(Tmux() + " capture-pane -p -t e2e"); }
  void Keys(const std::string& keys) { Run(Tmux() + " send-keys -t e2e " + keys); }
  // Waits (bounded) until the screen holds `text`; returns the screen seen last.
  std::string WaitFor(const std::string& text) {
    std::string screen;
    for (int i = 0; i < 200; ++i) {
      screen = Screen();
      if (screen.find(text) != std::string::npos) return screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "timed out waiting for \"" << text << "\"; screen:\n" << screen;
    return screen;
  }
  bool WaitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 200; ++i) {
      if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string Tmux() const { return "tmux -L " + socket_; }
  std::string socket_;
  std::filesystem::path dir_;
};

std::string Line(const std::string& screen, int row) {
  std::istringstream in(screen);
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

TEST(RealTerminal, RunsTheDialogueFromTitleToEndScreen) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux not installed";
  auto dir = testing::FreshTempDir();
  TmuxSession tmux(dir);
  tmux.Start(testing::Executable().string());

  std::string title = tmux.WaitFor("Any key ...");
  EXPECT_EQ(Line(title, 10), "                  CENTER-FED DIPOLE ABOVE REAL, LOSSY GROUND");
  EXPECT_EQ(Line(title, 23), std::string(59, ' ') + "Any key ...");

  tmux.Keys("x");
  std::string menu = tmux.WaitFor("Select Option");
  EXPECT_EQ(Line(menu, 1), "Select Option - Enter Appropriate Number:");
  EXPECT_EQ(Line(menu, 4), "         2 - Impedance vs Length");
  EXPECT_EQ(Line(menu, 10), "?");

  tmux.Keys("2 Enter");
  tmux.WaitFor("Ground Conductivity");
  tmux.Keys("0.01 Enter");
  tmux.WaitFor("Dielectric Constant");
  tmux.Keys("15 Enter");
  tmux.WaitFor("Dipole Height");
  tmux.Keys("7.5 Enter");
  std::string entry = tmux.WaitFor("Enter Freq");
  EXPECT_EQ(Line(entry, 1), "Enter Freq (MHz), Start/Stop Lengths (m), Radius (cm)");

  // Backspace edits the typed line before Enter.
  tmux.Keys("'7.1, 18, 24, 0.59' BSpace Enter");
  // The graph: braille cells (U+2800..U+28FF, UTF-8 lead bytes E2 A0..E2 A3) fill the screen.
  std::string graph = tmux.WaitFor("\xE2\xA0");
  EXPECT_EQ(graph.find("Enter Freq"), std::string::npos);

  tmux.Keys("x");
  std::string end = tmux.WaitFor("Output Data File");
  EXPECT_EQ(Line(end, 10), std::string(22, ' ') + "Output Data File is KERVANO.DAT ...");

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

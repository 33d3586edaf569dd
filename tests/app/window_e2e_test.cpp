// The real binary with a real window: dipole in tmux at 80x25 with DISPLAY set to a private
// Xvfb. The window, read back with xwd, must show the picture "dipole plot" draws of the same
// results file; a key in the window, or the window manager's close request, closes the graph
// and the end screen follows in the terminal.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "run_dipole.h"
#include "support/paths.h"
#include "support/xvfb.h"
#include "tmux_session.h"

namespace dipole {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ScreenLine;
using testing::Shot;
using testing::TmuxSession;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A white-on-black PNG as a framebuffer: lit where the grey is not black.
std::optional<platform::Framebuffer> ReadPng(const fs::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
    return std::nullopt;
  }
  platform::Framebuffer frame(static_cast<int16_t>(image.width),
                              static_cast<int16_t>(image.height));
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (grey[static_cast<std::size_t>(y) * frame.width() + x] != 0) frame.Light(x, y);
    }
  }
  return frame;
}

int LitPixels(const platform::Framebuffer& frame) {
  int lit = 0;
  for (uint8_t p : frame.Data()) lit += p != 0;
  return lit;
}

template <typename Ready>
bool PollUntil(std::chrono::milliseconds limit, Ready ready) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

const std::string kEndScreenLine = std::string(22, ' ') + "Output Data File is KERVANO.DAT ...";

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      if (!testing::FindProgram(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    if (!server_.Start(*testing::FindProgram("Xvfb"))) GTEST_SKIP() << "Xvfb did not start";
    display_ = server_.display();
    dir_ = testing::FreshTempDir();
    // Sanitizer builds: SDL's D-Bus connection keeps a little memory at exit (libdbus frees
    // it only in dbus_shutdown, which SDL 2 leaves alone); that is not the program's leak.
    std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
    std::string lsan = "suppressions=" + (dir_ / "lsan.supp").string();
    if (const char* given = std::getenv("LSAN_OPTIONS"); given != nullptr && *given != '\0') {
      lsan = std::string(given) + ":" + lsan;
    }
    tmux_.emplace(dir_);
    tmux_->Start(testing::Executable().string(), {}, 80, 25, "",
                 {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=" + lsan});
  }

  // Title, menu, kind 2 (impedance against length), ground 0.01 S/m and 15, height 7.5 m,
  // 7.1 MHz, lengths 18 to 24 m, radius 0.5 cm: the run of the kind2.dat fixture.
  void RunDialogue() {
    tmux_->WaitFor("Any key ...");
    tmux_->Keys("x");
    tmux_->WaitFor("Select Option");
    tmux_->Keys("2 Enter");
    tmux_->WaitFor("Ground Conductivity");
    tmux_->Keys("0.01 Enter");
    tmux_->WaitFor("Dielectric Constant");
    tmux_->Keys("15 Enter");
    tmux_->WaitFor("Dipole Height");
    tmux_->Keys("7.5 Enter");
    tmux_->WaitFor("Enter Freq");
    tmux_->Literal("7.1, 18, 24, 0.5");
    tmux_->Keys("Enter");
  }

  // Waits (bounded) until exactly one window titled "dipole" is mapped; 0 if none came, at
  // once when the graph went to the terminal instead (braille cells, lead bytes E2 A0..A3).
  uint64_t WaitForWindow() {
    std::vector<uint64_t> windows;
    std::string screen;
    PollUntil(std::chrono::seconds(90), [&] {
      windows = testing::VisibleWindows(display_, "dipole");
      screen = tmux_->Screen();
      return !windows.empty() || screen.find("\xE2\xA0") != std::string::npos;
    });
    if (windows.empty()) {
      ADD_FAILURE() << "no window titled dipole on " << display_ << "; terminal:\n" << screen;
      return 0;
    }
    EXPECT_EQ(windows.size(), 1u);
    return windows.front();
  }

  // Waits (bounded) until the window has been destroyed, not merely hidden.
  bool WaitForWindowGone(uint64_t window) {
    return PollUntil(std::chrono::seconds(10), [&] {
      return !testing::Screenshot(display_, window) &&
             testing::VisibleWindows(display_, "dipole").empty();
    });
  }

  // From the end screen the graph's key left: it stays until one more key, then the
  // program ends with exit code 0, the terminal as it found it and the fixture's results.
  void FinishFromEndScreen() {
    std::string end = tmux_->WaitFor("Output Data File");
    EXPECT_EQ(ScreenLine(end, 10), kEndScreenLine) << end;
    // The key that closed the graph is taken by the end screen, not left to end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tmux_->ExitCode(), -1) << "ended without a key on the end screen";

    tmux_->Keys("x");
    ASSERT_TRUE(tmux_->WaitForExit()) << tmux_->Screen();
    EXPECT_EQ(tmux_->ExitCode(), 0) << tmux_->Screen();
    EXPECT_EQ(tmux_->StatusFile("stty_after_g"), tmux_->StatusFile("stty_before_g"));
    const std::string stty = tmux_->StatusFile("stty_after");
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(ReadFile(dir_ / "KERVANO.DAT"),
              ReadFile(testing::FixtureDir() / "driver" / "kind2.dat"));
  }

  // Declared first, destroyed last: the program goes before its display does.
  testing::Xvfb server_;
  std::string display_;
  fs::path dir_;
  std::optional<TmuxSession> tmux_;
};

TEST_F(RealWindow, ShowsTheGraphAndAKeyInTheWindowLeadsToTheEndScreen) {
  RunDialogue();
  const uint64_t window = WaitForWindow();
  ASSERT_NE(window, 0u);
  // The graph lives in the window; the terminal shows no braille cells meanwhile.
  EXPECT_EQ(tmux_->Screen().find("\xE2\xA0"), std::string::npos) << tmux_->Screen();

  // The framebuffer the program drew, from the results file it wrote, with the same shipped
  // display configuration (mode 12, 640 x 480).
  const auto plot = app::testing::RunDipole(
      {"plot", "--data", "KERVANO.DAT", "--graph", (dir_ / "ref.png").string()}, dir_);
  ASSERT_EQ(plot.exitCode, 0) << plot.err;
  std::optional<platform::Framebuffer> reference = ReadPng(dir_ / "ref.png");
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->width(), 640);
  ASSERT_EQ(reference->height(), 480);
  ASSERT_GT(LitPixels(*reference), 1000) << "a blank reference proves nothing";

  // The window may still be drawing when it is first mapped: read it back until it shows
  // the whole picture, or the time is up.
  std::optional<Shot> shot;
  int wrong = -1;
  PollUntil(std::chrono::seconds(20), [&] {
    shot = testing::Screenshot(display_, window);
    if (!shot) return false;
    wrong = testing::Mismatches(*shot, *reference,
                                testing::LetterboxedPicture(shot->width, shot->height));
    return wrong == 0;
  });
  ASSERT_TRUE(shot) << "no capture of window " << window;
  const testing::Box white = testing::WhiteBox(*shot);
  EXPECT_EQ(wrong, 0) << "window " << shot->width << "x" << shot->height << ", white from ("
                      << white.left << ", " << white.top << ") to (" << white.right << ", "
                      << white.bottom << ")";
  // About 80% of the 768 desktop lines, a 4:3 picture.
  EXPECT_NEAR(shot->height, 0.8 * 768, 2);
  EXPECT_NEAR(shot->width * 3.0 / (shot->height * 4.0), 1.0, 0.005);

  // A synthetic key press sent to the window; xdotool's key release may find the window
  // already gone, which it reports as an error of its own.
  testing::RunOnDisplay(display_, "xdotool key --window " + std::to_string(window) + " space");
  tmux_->WaitFor("Output Data File");
  EXPECT_TRUE(WaitForWindowGone(window)) << "window " << window << " still there";
  FinishFromEndScreen();
}

TEST_F(RealWindow, TheWindowManagersCloseRequestCountsAsTheKeyPress) {
  RunDialogue();
  const uint64_t window = WaitForWindow();
  ASSERT_NE(window, 0u);
  // Drawn: something white in the window, so the graph is there to close.
  ASSERT_TRUE(PollUntil(std::chrono::seconds(20),
                        [&] {
                          std::optional<Shot> shot = testing::Screenshot(display_, window);
                          return shot && testing::WhiteBox(*shot).right >= 0;
                        }))
      << "window " << window << " stayed dark";
  // Nothing but the close request ends the graph's wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(tmux_->Screen().find("Output Data File"), std::string::npos);

  ASSERT_TRUE(testing::AskToClose(display_, window));
  tmux_->WaitFor("Output Data File");
  EXPECT_TRUE(WaitForWindowGone(window)) << "window " << window << " still there";
  FinishFromEndScreen();
}

}  // namespace
}  // namespace dipole

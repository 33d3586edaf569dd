// The SDL window view on a private Xvfb server: what the window really shows (read back
// with xwd), resizing, and key presses and closing sent with xdotool.
#include "platform/views/sdl_view.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer_graphics.h"
#include "platform/graphics_view.h"
#include "platform/views/sdl_library.h"
#include "support/xvfb.h"

// SDL starts D-Bus for the screensaver and input methods and cannot release it at quit
// (libdbus keeps a little memory until dbus_shutdown, which SDL 2 leaves alone).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testing::AskToClose;
using testing::Box;
using testing::FindProgram;
using testing::RunOnDisplay;
using testing::Screenshot;
using testing::Shot;
using testing::WhiteBox;
using testing::Xvfb;

// Pumps the view's events, sleeping in poll on its descriptor, until `done` holds or the
// time is up. True when `done` held; `pressed` collects PumpEvents' reports.
bool PumpUntil(GraphicsView& view, const std::function<bool()>& done, bool* pressed = nullptr,
               int seconds = 10) {
  auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < deadline) {
    bool key = view.PumpEvents();
    if (pressed != nullptr) *pressed = *pressed || key;
    if (done()) return true;
    pollfd p{view.EventFd(), POLLIN, 0};
    ::poll(&p, p.fd >= 0 ? 1 : 0, 100);
  }
  return false;
}

FramebufferGraphics Picture(int16_t mode) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(mode);
  const Framebuffer& frame = graphics.Pixels();
  graphics.DrawBox(0, 0, frame.width() - 1, frame.height() - 1);
  graphics.DrawLine(20, 10, frame.width() - 30, frame.height() - 20, 0xCCCC);
  graphics.DrawLine(frame.width() / 2, 5, frame.width() / 2, frame.height() - 6, 0x1111);
  graphics.DrawLine(41, 37, 41, 37, kStyleSolid);
  return graphics;
}

class SdlViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::optional<fs::path> xvfb = FindProgram("Xvfb");
    if (!xvfb) {
      skip_ = "Xvfb is not installed";
      return;
    }
    if (const char* d = std::getenv("DISPLAY")) savedDisplay_ = d;
    if (const char* w = std::getenv("WAYLAND_DISPLAY")) savedWayland_ = w;
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = v;
    ::unsetenv("SDL_VIDEODRIVER");
    server_ = new Xvfb;
    if (!server_->Start(*xvfb)) {
      skip_ = "Xvfb did not start";
      return;
    }
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
  }
  static void TearDownTestSuite() {
    if (server_ != nullptr) server_->Stop();
    delete server_;
    server_ = nullptr;
    if (savedDisplay_) ::setenv("DISPLAY", savedDisplay_->c_str(), 1);
    if (savedWayland_) ::setenv("WAYLAND_DISPLAY", savedWayland_->c_str(), 1);
    if (savedDriver_) ::setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    view_ = MakeGraphicsView(terminal_);
    window_ = dynamic_cast<views::SdlView*>(view_.get());
    ASSERT_NE(window_, nullptr) << "no window view on " << server_->display();
  }
  void TearDown() override { view_.reset(); }  // SDL lets go of the server before it stops

  // Shows the picture and waits until the window shows it.
  std::optional<Shot> ShowAndCapture(const Framebuffer& frame,
                                     const std::function<bool(const Shot&)>& ready) {
    view_->Show(frame);
    std::optional<Shot> shot;
    PumpUntil(*view_, [&] {
      shot = Screenshot(server_->display(), window_->NativeWindow());
      return shot && ready(*shot);
    });
    if (!shot) {
      ADD_FAILURE() << "no capture of window " << window_->NativeWindow();
    } else if (!ready(*shot)) {
      int counts[3] = {0, 0, 0};
      for (int p : shot->pixels) ++counts[p + 1];
      ADD_FAILURE() << "window " << window_->NativeWindow() << " " << shot->width << "x"
                    << shot->height << " other " << counts[0] << " black " << counts[1] << " white "
                    << counts[2];
    }
    return shot;
  }

  struct NullTerminal : TerminalOutput {
    void Write(std::string_view) override { ADD_FAILURE() << "the window view wrote"; }
    int Rows() const override { return 24; }
    int Columns() const override { return 80; }
  } terminal_;
  std::unique_ptr<GraphicsView> view_;
  views::SdlView* window_ = nullptr;

  static inline Xvfb* server_ = nullptr;
  static inline std::string skip_;
  static inline std::optional<std::string> savedDisplay_, savedWayland_, savedDriver_;
};

// The framebuffer against the window, taking the white outline's box as the picture.
int Mismatches(const Shot& shot, const Framebuffer& frame) {
  return testing::Mismatches(shot, frame, WhiteBox(shot));
}

TEST_F(SdlViewTest, ShowsTheFramebufferWhiteOnBlackAsAFourByThreePicture) {
  EXPECT_FALSE(view_->UsesTerminal());
  for (int16_t mode : std::initializer_list<int16_t>{9, 12, 2, 3}) {
    FramebufferGraphics graphics = Picture(mode);
    const Framebuffer& frame = graphics.Pixels();
    std::optional<Shot> shot =
        ShowAndCapture(frame, [&](const Shot& s) { return Mismatches(s, frame) == 0; });
    ASSERT_TRUE(shot) << "no window to capture in mode " << mode;
    EXPECT_EQ(Mismatches(*shot, frame), 0) << "mode " << mode;
    EXPECT_GE(view_->EventFd(), 0);

    // About 80% of the 768 desktop lines, the picture of a 4:3 monitor, centred.
    Box box = WhiteBox(*shot);
    EXPECT_NEAR(box.height(), 0.8 * 768, 2) << "mode " << mode;
    EXPECT_NEAR(box.width() * 3.0 / (box.height() * 4.0), 1.0, 0.005) << "mode " << mode;
    EXPECT_EQ(box.left, (shot->width - box.width()) / 2);
    EXPECT_EQ(box.top, (shot->height - box.height()) / 2);
  }
}

TEST_F(SdlViewTest, ARedrawAfterResizingKeepsOnePixelLinesVisible) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  FramebufferGraphics graphics = Picture(12);
  const Framebuffer& frame = graphics.Pixels();
  ASSERT_TRUE(ShowAndCapture(frame, [](const Shot& s) { return WhiteBox(s).right >= 0; }));
  RunOnDisplay(server_->display(),
               "xdotool windowsize " + std::to_string(window_->NativeWindow()) + " 500 300");
  // 640 x 480 shrinks to 400 x 300, letterboxed in 500 x 300.
  std::optional<Shot> shot;
  PumpUntil(*view_, [&] {
    shot = Screenshot(server_->display(), window_->NativeWindow());
    return shot && shot->width == 500 && shot->height == 300 && WhiteBox(*shot).width() == 400;
  });
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 500);
  Box box = WhiteBox(*shot);
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.height(), 300);
  for (int x = box.left; x <= box.right; ++x) {
    EXPECT_EQ(shot->At(x, box.top), 1) << x;
    EXPECT_EQ(shot->At(x, box.bottom), 1) << x;
  }
  for (int y = box.top; y <= box.bottom; ++y) {
    EXPECT_EQ(shot->At(box.left, y), 1) << y;
    EXPECT_EQ(shot->At(box.right, y), 1) << y;
  }
  // The lone pixel (41, 37) survives: window column 26 covers pixels 41-42 (1.6 per
  // column), row 23 covers pixels 36-37; its neighbours stay dark.
  EXPECT_EQ(shot->At(box.left + 26, box.top + 23), 1);
  EXPECT_EQ(shot->At(box.left + 25, box.top + 23), 0);
  EXPECT_EQ(shot->At(box.left + 27, box.top + 23), 0);
  EXPECT_EQ(shot->At(box.left + 26, box.top + 22), 0);
  EXPECT_EQ(shot->At(box.left + 26, box.top + 24), 0);
}

TEST_F(SdlViewTest, AKeyPressedInTheWindowIsReported) {
  if (!FindProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  FramebufferGraphics graphics = Picture(9);
  ASSERT_TRUE(
      ShowAndCapture(graphics.Pixels(), [](const Shot& s) { return WhiteBox(s).right >= 0; }));
  EXPECT_FALSE(view_->PumpEvents());
  std::string id = std::to_string(window_->NativeWindow());
  RunOnDisplay(server_->display(), "xdotool windowfocus --sync " + id);
  // Let the focus events pass, until the connection has been quiet for 300 ms.
  const int fd = view_->EventFd();
  ASSERT_GE(fd, 0);
  pollfd quiet{fd, POLLIN, 0};
  for (int i = 0; i < 20 && ::poll(&quiet, 1, 300) != 0; ++i) EXPECT_FALSE(view_->PumpEvents());
  RunOnDisplay(server_->display(), "xdotool key --clearmodifiers space");
  // After PumpEvents the descriptor alone tells that the key has come.
  pollfd ready{fd, POLLIN, 0};
  EXPECT_EQ(::poll(&ready, 1, 5000), 1);
  bool pressed = false;
  EXPECT_TRUE(PumpUntil(
      *view_, [&] { return pressed; }, &pressed));
  EXPECT_FALSE(view_->PumpEvents());       // one press is reported once
  EXPECT_NE(window_->NativeWindow(), 0u);  // a key leaves the window open
}

TEST_F(SdlViewTest, ClosingTheWindowCountsAsAKeyPress) {
  FramebufferGraphics graphics = Picture(9);
  ASSERT_TRUE(
      ShowAndCapture(graphics.Pixels(), [](const Shot& s) { return WhiteBox(s).right >= 0; }));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const views::SdlLibrary* sdl = views::LoadSdlLibrary(kSdlLibrary);  // the view's own
  ASSERT_NE(sdl, nullptr);
  ASSERT_EQ(sdl->PushEvent(&quit), 1);
  EXPECT_TRUE(view_->PumpEvents());
  EXPECT_EQ(window_->NativeWindow(), 0u);
  EXPECT_EQ(view_->EventFd(), -1);
  EXPECT_FALSE(view_->PumpEvents());
  // Shown again (a resize of the terminal, say), the window comes back.
  view_->Show(graphics.Pixels());
  EXPECT_NE(window_->NativeWindow(), 0u);
}

TEST_F(SdlViewTest, AWindowManagersCloseRequestCountsAsAKeyPress) {
  FramebufferGraphics graphics = Picture(9);
  ASSERT_TRUE(
      ShowAndCapture(graphics.Pixels(), [](const Shot& s) { return WhiteBox(s).right >= 0; }));
  ASSERT_TRUE(AskToClose(server_->display(), window_->NativeWindow()));
  bool pressed = false;
  EXPECT_TRUE(PumpUntil(
      *view_, [&] { return pressed; }, &pressed));
  EXPECT_EQ(window_->NativeWindow(), 0u);
}

TEST_F(SdlViewTest, HideClosesTheWindow) {
  FramebufferGraphics graphics = Picture(9);
  ASSERT_TRUE(
      ShowAndCapture(graphics.Pixels(), [](const Shot& s) { return WhiteBox(s).right >= 0; }));
  uint64_t id = window_->NativeWindow();
  view_->Hide();
  EXPECT_EQ(window_->NativeWindow(), 0u);
  EXPECT_FALSE(PumpUntil(
      *view_, [&] { return Screenshot(server_->display(), id).has_value(); }, nullptr, 1));
}

}  // namespace
}  // namespace dipole::platform

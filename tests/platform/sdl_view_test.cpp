// The SDL window view on a private Xvfb server: what the window really shows (read back
// with xwd), resizing, and key presses and closing sent with xdotool.
#include "platform/views/sdl_view.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer_graphics.h"
#include "platform/graphics_view.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

// SDL starts D-Bus for the screensaver and input methods and cannot release it at quit
// (libdbus keeps a little memory until dbus_shutdown, which SDL 2 leaves alone).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// Runs a command (bounded by coreutils' timeout) and returns its standard output.
std::string RunCommand(const std::string& command) {
  std::string line = "timeout 10 " + command + " 2>/dev/null";
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// An Xvfb server on a display number of its own choosing (-displayfd). -noreset: the
// server must not restart between tests, when its last client has gone.
class Xvfb {
 public:
  bool Start(const fs::path& program) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the test, however it ends
      ::close(fds[0]);
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (::poll(&p, 1, 200) <= 0) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      ::usleep(100000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A window dump in XWD format, reduced to white / black / other per pixel.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;  // 1 white, 0 black, -1 anything else
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

uint32_t BigEndian(const std::string& data, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
  return v;
}

std::optional<Shot> Screenshot(uint64_t window) {
  std::string data = RunCommand("xwd -silent -id " + std::to_string(window));
  if (data.size() < 100) return std::nullopt;
  uint32_t field[25];
  for (int i = 0; i < 25; ++i) field[i] = BigEndian(data, 4 * i);
  const uint32_t headerSize = field[0], width = field[4], height = field[5];
  const uint32_t byteOrder = field[7], bitsPerPixel = field[11], bytesPerLine = field[12];
  const uint32_t red = field[14], green = field[15], blue = field[16], colours = field[19];
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return std::nullopt;
  std::size_t start = headerSize + 12u * colours;
  if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  Shot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  const uint32_t white = red | green | blue;
  const int bytes = static_cast<int>(bitsPerPixel / 8);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * bytes;
      uint32_t v = 0;
      for (int b = 0; b < bytes; ++b) {
        uint32_t byte = static_cast<unsigned char>(data[at + b]);
        v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (bytes - 1 - b));
      }
      v &= white;
      shot.pixels.push_back(v == white ? 1 : v == 0 ? 0 : -1);
    }
  }
  return shot;
}

// What a window manager sends when the user closes a window: WM_PROTOCOLS with
// WM_DELETE_WINDOW. (xdotool's windowclose destroys the window instead, which no window
// manager does.) Xlib is reached through dlopen, as SDL itself reaches it.
bool AskToClose(uint64_t window) {
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return false;
  auto open = reinterpret_cast<Display* (*)(const char*)>(::dlsym(xlib, "XOpenDisplay"));
  auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(xlib, "XInternAtom"));
  auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
      ::dlsym(xlib, "XSendEvent"));
  auto sync = reinterpret_cast<int (*)(Display*, Bool)>(::dlsym(xlib, "XSync"));
  auto close = reinterpret_cast<int (*)(Display*)>(::dlsym(xlib, "XCloseDisplay"));
  bool sent = false;
  if (open && atom && send && sync && close) {
    if (Display* display = open(nullptr)) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      sent = send(display, window, False, NoEventMask, &event) != 0;
      sync(display, False);
      close(display);
    }
  }
  ::dlclose(xlib);
  return sent;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

Box WhiteBox(const Shot& shot) {
  Box box;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != 1) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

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
      shot = Screenshot(window_->NativeWindow());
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

// Window pixels that differ from the framebuffer pixel under them (nearest: the picture
// is larger than the framebuffer), taking the white outline's box as the picture; the
// rest of the window must be black.
int Mismatches(const Shot& shot, const Framebuffer& frame) {
  Box box = WhiteBox(shot);
  if (box.right < 0) return shot.width * shot.height;
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      bool inside = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
      bool lit = inside && frame.Lit((x - box.left) * frame.width() / box.width(),
                                     (y - box.top) * frame.height() / box.height());
      wrong += shot.At(x, y) != (lit ? 1 : 0);
    }
  }
  return wrong;
}

TEST_F(SdlViewTest, ShowsTheFramebufferWhiteOnBlackAsAFourByThreePicture) {
  EXPECT_FALSE(view_->UsesTerminal());
  for (int16_t mode : {9, 12, 2, 3}) {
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
  RunCommand("xdotool windowsize " + std::to_string(window_->NativeWindow()) + " 500 300");
  // 640 x 480 shrinks to 400 x 300, letterboxed in 500 x 300.
  std::optional<Shot> shot;
  PumpUntil(*view_, [&] {
    shot = Screenshot(window_->NativeWindow());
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
  RunCommand("xdotool windowfocus --sync " + id);
  // Let the focus events pass, until the connection has been quiet for 300 ms.
  const int fd = view_->EventFd();
  ASSERT_GE(fd, 0);
  pollfd quiet{fd, POLLIN, 0};
  for (int i = 0; i < 20 && ::poll(&quiet, 1, 300) != 0; ++i) EXPECT_FALSE(view_->PumpEvents());
  RunCommand("xdotool key --clearmodifiers space");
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
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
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
  ASSERT_TRUE(AskToClose(window_->NativeWindow()));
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
      *view_, [&] { return Screenshot(id).has_value(); }, nullptr, 1));
}

}  // namespace
}  // namespace dipole::platform

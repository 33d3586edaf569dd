#include "support/xvfb.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/views/area_scale.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace dipole::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string ShellWord(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

uint32_t BigEndian(const std::string& data, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
  return v;
}

}  // namespace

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

std::string RunOnDisplay(const std::string& display, const std::string& command) {
  std::string line = (display.empty() ? "" : "DISPLAY=" + ShellWord(display) + " ") +
                     "timeout 10 " + command + " 2>/dev/null";
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool Xvfb::Start(const fs::path& program) {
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
  if (pid_ < 0) {
    ::close(fds[0]);
    return false;
  }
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
  number.resize(number.find('\n'));
  display_ = ':' + number;  // (not ":" + substr: g++ 12 -O3 warns falsely of an overlap)
  return true;
}

void Xvfb::Stop() {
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

std::optional<Shot> Screenshot(const std::string& display, uint64_t window) {
  std::string data = RunOnDisplay(display, "xwd -silent -id " + std::to_string(window));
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

std::vector<uint64_t> VisibleWindows(const std::string& display, const std::string& title) {
  // xdotool's --name is a regular expression; anchored, with the title taken literally.
  std::string pattern = "^";
  for (char c : title) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  pattern += "$";
  std::istringstream ids(
      RunOnDisplay(display, "xdotool search --onlyvisible --name " + ShellWord(pattern)));
  std::vector<uint64_t> windows;
  uint64_t id;
  while (ids >> id) windows.push_back(id);
  return windows;
}

bool AskToClose(const std::string& display, uint64_t window) {
  // Xlib through dlopen, as SDL itself reaches it: the tests link no X library.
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
    if (Display* connection = open(display.empty() ? nullptr : display.c_str())) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = atom(connection, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(atom(connection, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      sent = send(connection, window, False, NoEventMask, &event) != 0;
      sync(connection, False);
      close(connection);
    }
  }
  ::dlclose(xlib);
  return sent;
}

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

Box LetterboxedPicture(int width, int height) {
  platform::views::GridSize fit = platform::views::FitFourByThree({width, height}, 1.0);
  Box box;
  box.left = (width - fit.width) / 2;
  box.top = (height - fit.height) / 2;
  box.right = box.left + fit.width - 1;
  box.bottom = box.top + fit.height - 1;
  return box;
}

int Mismatches(const Shot& shot, const platform::Framebuffer& frame, const Box& picture) {
  if (picture.right < 0) return shot.width * shot.height;
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      bool inside =
          x >= picture.left && x <= picture.right && y >= picture.top && y <= picture.bottom;
      bool lit = inside && frame.Lit((x - picture.left) * frame.width() / picture.width(),
                                     (y - picture.top) * frame.height() / picture.height());
      wrong += shot.At(x, y) != (lit ? 1 : 0);
    }
  }
  return wrong;
}

}  // namespace dipole::testing

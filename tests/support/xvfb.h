// A private X server for the window tests, and what they do to its windows: find them, read
// them back (xwd), send a window manager's close request, compare them with a framebuffer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace dipole::testing {

// The program of that name on PATH, if any.
std::optional<std::filesystem::path> FindProgram(const std::string& name);

// Runs a shell command with DISPLAY set to `display` (none when empty), bounded by
// coreutils' timeout; returns its standard output, its errors dropped.
std::string RunOnDisplay(const std::string& display, const std::string& command);

// An Xvfb server on a display number of its own choosing (-displayfd), 1024x768x24.
// -noreset: the server must not restart when its last client has gone.
class Xvfb {
 public:
  Xvfb() = default;
  ~Xvfb() { Stop(); }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool Start(const std::filesystem::path& program);  // false: it gave no display in 15 s
  void Stop();
  const std::string& display() const { return display_; }  // ":N"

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
std::optional<Shot> Screenshot(const std::string& display, uint64_t window);

// The mapped windows titled exactly `title`.
std::vector<uint64_t> VisibleWindows(const std::string& display, const std::string& title);

// What a window manager sends when the user closes a window: WM_PROTOCOLS with
// WM_DELETE_WINDOW. (xdotool's windowclose destroys the window instead, which no window
// manager does.) True when it was sent.
bool AskToClose(const std::string& display, uint64_t window);

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// The smallest box around the white pixels; right < 0 when there are none.
Box WhiteBox(const Shot& shot);
// Where the window view puts the picture in a window of that size: the largest 4:3 box,
// centred.
Box LetterboxedPicture(int width, int height);

// Window pixels that differ from the framebuffer pixel under them (nearest: the picture is
// larger than the framebuffer), `picture` being where the framebuffer is shown; the rest of
// the window must be black.
int Mismatches(const Shot& shot, const platform::Framebuffer& frame, const Box& picture);

}  // namespace dipole::testing

// The terminal's braille view, the area scaling behind both views, and the choice of view.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/framebuffer_graphics.h"
#include "platform/graphics_view.h"
#include "platform/views/area_scale.h"
#include "platform/views/braille_view.h"

namespace dipole::platform {
namespace {

class FakeTerminal : public TerminalOutput {
 public:
  FakeTerminal(int rows, int columns) : rows_(rows), columns_(columns) {}
  void Write(std::string_view bytes) override { writes.emplace_back(bytes); }
  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  std::vector<std::string> writes;

 private:
  int rows_;
  int columns_;
};

// The screen a terminal of rows x columns shows after `bytes`, which must be a clear
// followed by rows addressed at column 1; each cell holds one character's UTF-8 bytes.
std::vector<std::vector<std::string>> Screen(const std::string& bytes, int rows, int columns) {
  std::vector<std::vector<std::string>> screen(rows, std::vector<std::string>(columns, " "));
  const std::string clear = "\x1b[H\x1b[2J";
  EXPECT_EQ(bytes.substr(0, clear.size()), clear);
  std::size_t at = clear.size();
  int row = -1, column = 0;
  while (at < bytes.size()) {
    if (bytes[at] == '\x1b') {
      std::size_t end = bytes.find('H', at);
      EXPECT_NE(end, std::string::npos);
      std::string address = bytes.substr(at + 2, end - at - 2);  // "<row>;1"
      EXPECT_EQ(bytes.substr(at, 2), "\x1b[");
      EXPECT_EQ(address.substr(address.find(';')), ";1");
      row = std::stoi(address) - 1;
      column = 0;
      at = end + 1;
      continue;
    }
    int length = (static_cast<unsigned char>(bytes[at]) & 0x80) ? 3 : 1;
    EXPECT_GE(row, 0);
    EXPECT_LT(row, rows);
    EXPECT_LT(column, columns) << "row " << row;
    if (row < 0 || row >= rows || column >= columns) return screen;
    screen[row][column++] = bytes.substr(at, length);
    at += length;
  }
  return screen;
}

std::vector<std::string> Rows(const std::vector<std::vector<std::string>>& screen) {
  std::vector<std::string> rows;
  for (const auto& row : screen) {
    std::string text;
    for (const auto& cell : row) text += cell;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
};

Box NonBlank(const std::vector<std::vector<std::string>>& screen) {
  Box box;
  for (int r = 0; r < static_cast<int>(screen.size()); ++r) {
    for (int c = 0; c < static_cast<int>(screen[r].size()); ++c) {
      if (screen[r][c] == " ") continue;
      box.left = std::min(box.left, c);
      box.right = std::max(box.right, c);
      box.top = std::min(box.top, r);
      box.bottom = std::max(box.bottom, r);
    }
  }
  return box;
}

TEST(BrailleView, EachPixelBecomesItsDotWhenTheSizesMatch) {
  // 8 columns x 3 rows of cells are 16 x 12 dots: a 4:3 picture, one dot per pixel.
  Framebuffer frame(16, 12);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) frame.Light(x, y);  // a full cell
  frame.Light(2, 0);                                // dot 1
  frame.Light(5, 1);                                // dot 5
  frame.Light(6, 3);                                // dot 7
  frame.Light(9, 3);                                // dot 8
  frame.Light(0, 6);                                // dot 3 of the second row
  frame.Light(15, 10);                              // dot 6 of the last cell
  std::string bytes = views::RenderBraille(frame, 3, 8);
  EXPECT_EQ(Rows(Screen(bytes, 3, 8)), (std::vector<std::string>{"\u28FF\u2801\u2810\u2840\u2880",
                                                                 "\u2804", "       \u2820"}));
  // Blank rows are not written at all, trailing blanks neither.
  EXPECT_EQ(bytes.find("\x1b[2;1H\u2804\x1b[3;1H       \u2820"), bytes.size() - 25);
}

struct FitCase {
  int rows, columns;
  int cellColumns, cellRows;
};

TEST(BrailleView, FitsAFourByThreePictureIntoTheTerminal) {
  // A cell is taken to be twice as tall as wide: 4:3 is 8 cells across for every 3 down.
  const FitCase cases[] = {{24, 80, 64, 24}, {10, 40, 27, 10}, {25, 80, 67, 25},
                           {50, 80, 80, 30}, {3, 8, 8, 3},     {1, 1, 1, 1}};
  for (const FitCase& c : cases) {
    views::GridSize cells = views::BrailleCells(c.rows, c.columns);
    EXPECT_EQ(cells.width, c.cellColumns) << c.rows << "x" << c.columns;
    EXPECT_EQ(cells.height, c.cellRows) << c.rows << "x" << c.columns;
  }
}

TEST(BrailleView, ThePictureIsFourByThreeInEveryModeAndItsOutlineIsWhole) {
  const FitCase terminals[] = {{24, 80, 64, 24}, {10, 40, 27, 10}};
  for (int16_t mode : std::initializer_list<int16_t>{1, 2, 3, 9, 12}) {
    FramebufferGraphics graphics;
    graphics.SetScreenMode(mode);
    const Framebuffer& frame = graphics.Pixels();
    graphics.DrawBox(0, 0, frame.width() - 1, frame.height() - 1);
    for (const FitCase& t : terminals) {
      auto screen = Screen(views::RenderBraille(frame, t.rows, t.columns), t.rows, t.columns);
      Box box = NonBlank(screen);
      EXPECT_EQ(box.left, 0);
      EXPECT_EQ(box.top, 0);
      EXPECT_EQ(box.right, t.cellColumns - 1) << "mode " << mode << " on " << t.columns;
      EXPECT_EQ(box.bottom, t.cellRows - 1) << "mode " << mode << " on " << t.columns;
      for (int r = 0; r < t.cellRows; ++r) {
        EXPECT_NE(screen[r][0], " ") << "mode " << mode << " row " << r;
        EXPECT_NE(screen[r][t.cellColumns - 1], " ") << "mode " << mode << " row " << r;
      }
      for (int c = 0; c < t.cellColumns; ++c) {
        EXPECT_NE(screen[0][c], " ") << "mode " << mode << " column " << c;
        EXPECT_NE(screen[t.cellRows - 1][c], " ") << "mode " << mode << " column " << c;
      }
    }
  }
}

TEST(BrailleView, OnePixelLinesAndDotsSurviveDownscaling) {
  Framebuffer frame(640, 480);
  for (int y = 0; y < 480; ++y) frame.Light(333, y);
  frame.Light(101, 57);
  // 80 x 24 gives 128 x 96 dots, 5 x 5 pixels each: x 333 is dot 66 (cell 33, left
  // column); (101, 57) is dot (20, 11): cell (2, 10), its bottom-left dot 7.
  auto screen = Screen(views::RenderBraille(frame, 24, 80), 24, 80);
  for (int r = 0; r < 24; ++r) {
    EXPECT_EQ(screen[r][33], "\u2847") << "row " << r;  // dots 1, 2, 3, 7
  }
  EXPECT_EQ(screen[2][10], "\u2840");
  int lit = 0;
  for (const auto& row : screen)
    for (const auto& cell : row) lit += cell != " ";
  EXPECT_EQ(lit, 25);
}

TEST(BrailleView, ShowWritesOneUpdateSizedToTheTerminalNow) {
  FakeTerminal terminal(24, 80);
  views::BrailleView view(terminal);
  EXPECT_EQ(view.EventFd(), -1);
  EXPECT_FALSE(view.PumpEvents());
  EXPECT_TRUE(view.UsesTerminal());
  Framebuffer frame(640, 480);
  frame.Light(639, 479);
  view.Show(frame);
  ASSERT_EQ(terminal.writes.size(), 1u);
  EXPECT_EQ(Rows(Screen(terminal.writes[0], 24, 80))[23], std::string(63, ' ') + "\u2880");
  view.Hide();
  EXPECT_EQ(terminal.writes.size(), 1u);
}

TEST(BrailleView, AnEmptyScreenOnlyClears) {
  EXPECT_EQ(views::RenderBraille(Framebuffer(), 24, 80), "\x1b[H\x1b[2J");
  EXPECT_EQ(views::RenderBraille(Framebuffer(640, 480), 24, 80), "\x1b[H\x1b[2J");
  EXPECT_EQ(views::RenderBraille(Framebuffer(640, 480), 0, 0), "\x1b[H\x1b[2J");
}

TEST(ScaleByArea, UpscalingRepeatsEachPixel) {
  Framebuffer frame(3, 2);
  frame.Light(1, 0);
  frame.Light(2, 1);
  std::vector<uint8_t> dots = views::ScaleByArea(frame, {6, 4});
  EXPECT_EQ(dots, (std::vector<uint8_t>{0, 0, 1, 1, 0, 0,  //
                                        0, 0, 1, 1, 0, 0,  //
                                        0, 0, 0, 0, 1, 1,  //
                                        0, 0, 0, 0, 1, 1}));
}

TEST(ScaleByArea, DownscalingLightsADotForAnyLitPixelOfItsArea) {
  Framebuffer frame(6, 3);
  frame.Light(5, 2);
  frame.Light(2, 0);
  EXPECT_EQ(views::ScaleByArea(frame, {3, 1}), (std::vector<uint8_t>{0, 1, 1}));
  EXPECT_EQ(views::ScaleByArea(frame, {2, 3}), (std::vector<uint8_t>{1, 0, 0, 0, 0, 1}));
}

TEST(MakeGraphicsView, WithoutAGraphicalDisplayDrawsInTheTerminal) {
  std::optional<std::string> display, wayland;
  if (const char* d = std::getenv("DISPLAY")) display = d;
  if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "", 1);  // set but empty counts as unset
  FakeTerminal terminal(24, 80);
  auto view = MakeGraphicsView(terminal);
  EXPECT_TRUE(view->UsesTerminal());
  EXPECT_EQ(view->EventFd(), -1);
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) {
    setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
  } else {
    unsetenv("WAYLAND_DISPLAY");
  }
}

// Sets (or, for nullptr, clears) environment variables for one scope.
class EnvironmentScope {
 public:
  explicit EnvironmentScope(const std::map<std::string, const char*>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
      if (value != nullptr) {
        setenv(name.c_str(), value, 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ~EnvironmentScope() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

bool SdlLoaded() {
  void* handle = dlopen(kSdlLibrary, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);  // NOLOAD took a reference of its own
  return handle != nullptr;
}

TEST(MakeGraphicsView, WithoutAGraphicalDisplaySdlIsNotLoaded) {
  // The test programme does not link SDL; only another test of this process can load it.
  if (SdlLoaded()) GTEST_SKIP() << "SDL was loaded by an earlier test of this process";
  EnvironmentScope noDisplay({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
  FakeTerminal terminal(24, 80);
  auto view = MakeGraphicsView(terminal);
  EXPECT_TRUE(view->UsesTerminal());
  EXPECT_FALSE(SdlLoaded());
}

TEST(MakeGraphicsView, WithADisplayButNoWorkingWindowLibraryDrawsInTheTerminal) {
  struct Case {
    const char* library;
    const char* display;
    const char* why;
  };
  const Case cases[] = {
      {"libdipole-no-such-library.so.0", ":0", "a library that does not load"},
      {"libm.so.6", ":0", "a library without SDL's functions"},
      {kSdlLibrary, ":4711", "SDL with a display that nobody serves"},
  };
  for (const Case& c : cases) {
    EnvironmentScope display(
        {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}});
    FakeTerminal terminal(24, 80);
    auto view = MakeGraphicsViewWith(terminal, c.library);
    ASSERT_NE(view, nullptr) << c.why;
    EXPECT_TRUE(view->UsesTerminal()) << c.why;
    EXPECT_EQ(view->EventFd(), -1) << c.why;
    // Braille: showing a picture draws into the terminal.
    Framebuffer frame(640, 480);
    frame.Light(0, 0);
    view->Show(frame);
    EXPECT_FALSE(terminal.writes.empty()) << c.why;
  }
}

}  // namespace
}  // namespace dipole::platform

// The graphics screen: the mode table, switching, the text screen's refusals, the box and
// the current point.
#include "platform/framebuffer_graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/runtime_error.h"

namespace dipole::platform {
namespace {

// Turns the top-left width by height pixels into text, top row first, so that a failed comparison
// prints a picture one can read. The windows asked for in these tests all lie inside the frame.
std::vector<std::string> Window(const Framebuffer& frame, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += frame.Lit(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Goes over the whole buffer, so it also finds pixels lit outside the part a test looks at with
// Window.
int LitCount(const Framebuffer& frame) {
  int count = 0;
  for (uint8_t p : frame.Data()) count += p != 0;
  return count;
}

// Passes only if the call throws a RunTimeError with both the right number and the right text.
// ADD_FAILURE records the missing error without ending the test, so the calls after it are still
// checked. An exception of another type is not caught here and goes on to GoogleTest.
void ExpectIllegalFunctionCall(const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), RunTimeError::kIllegalFunctionCall);
    EXPECT_STREQ(error.what(), "Illegal function call");
  }
}

struct ModeCase {
  int16_t mode;
  int16_t width;
  int16_t height;
};

TEST(FramebufferGraphics, EachModeGetsItsNativeSize) {
  const ModeCase modes[] = {{1, 320, 200},  {2, 640, 200},  {3, 720, 348},
                            {7, 320, 200},  {8, 640, 200},  {9, 640, 350},
                            {10, 640, 350}, {11, 640, 480}, {12, 640, 480}};
  for (const ModeCase& m : modes) {
    ModeSize size = NativeSize(m.mode);
    EXPECT_EQ(size.width, m.width) << "mode " << m.mode;
    EXPECT_EQ(size.height, m.height) << "mode " << m.mode;
    // A new object for each mode, so the size and the empty screen cannot come from the mode
    // tested before.
    FramebufferGraphics graphics;
    graphics.SetScreenMode(m.mode);
    EXPECT_EQ(graphics.ScreenMode(), m.mode);
    EXPECT_EQ(graphics.Pixels().width(), m.width);
    EXPECT_EQ(graphics.Pixels().height(), m.height);
    EXPECT_EQ(LitCount(graphics.Pixels()), 0);
    // The far corner is on the screen, one further is not.
    graphics.DrawLine(m.width - 1, m.height - 1, m.width, m.height, kStyleSolid);
    // In mode 1 the line runs from (319, 199) to (320, 200): two pixels, of which only the first
    // is on the screen. A frame too large both ways would count 2, one too small would count 0.
    EXPECT_EQ(LitCount(graphics.Pixels()), 1) << "mode " << m.mode;
  }
}

TEST(FramebufferGraphics, AnUnknownModeIsIllegalAndChangesNothing) {
  // The numbers in the gaps of the mode table, numbers above it, negatives and both ends of the
  // 16-bit range. The list's type is spelled out because plain literals would make it a list of
  // int.
  for (int16_t mode : std::initializer_list<int16_t>{4, 5, 6, 13, 14, 100, 32767, -1, -9, -32768}) {
    ExpectIllegalFunctionCall([&] { NativeSize(mode); });
    FramebufferGraphics graphics;
    graphics.SetScreenMode(9);
    // Lights six pixels, x 0 to 5, which have to be there still after the refused switch.
    graphics.DrawLine(0, 0, 5, 0, kStyleSolid);
    ExpectIllegalFunctionCall([&] { graphics.SetScreenMode(mode); });
    EXPECT_EQ(graphics.ScreenMode(), 9) << "mode " << mode;
    EXPECT_EQ(graphics.Pixels().width(), 640);
    EXPECT_EQ(LitCount(graphics.Pixels()), 6);
    graphics.DrawLineTo(5, 2, kStyleSolid);  // the current point survived too
    EXPECT_TRUE(graphics.Pixels().Lit(5, 2));
  }
}

TEST(FramebufferGraphics, TheTextScreenRefusesEveryDrawingCall) {
  FramebufferGraphics graphics;
  // A new object starts on the text screen, so the refusals below need no mode switch first.
  EXPECT_EQ(graphics.ScreenMode(), 0);
  ExpectIllegalFunctionCall([&] { graphics.ClearScreen(); });
  ExpectIllegalFunctionCall([&] { graphics.DrawLine(0, 0, 1, 1, kStyleSolid); });
  ExpectIllegalFunctionCall([&] { graphics.DrawLineTo(1, 1, kStyleSolid); });
  ExpectIllegalFunctionCall([&] { graphics.DrawBox(0, 0, 1, 1); });
  // Also after a graphics mode has been left; the mode check comes before any overflow.
  graphics.SetScreenMode(12);
  graphics.SetScreenMode(0);
  EXPECT_EQ(graphics.ScreenMode(), 0);
  // 40000 is above the 16-bit limit of 32767, so a coordinate check made first would raise the
  // overflow error instead.
  ExpectIllegalFunctionCall([&] { graphics.DrawLine(40000, 0, 1, 1, kStyleSolid); });
  ExpectIllegalFunctionCall([&] { graphics.ClearScreen(); });
}

TEST(FramebufferGraphics, SwitchingModesClearsTheScreen) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(9);
  graphics.DrawBox(10, 10, 100, 100);
  // Without something lit first, the zero counted after the switch would prove nothing.
  ASSERT_GT(LitCount(graphics.Pixels()), 0);
  graphics.SetScreenMode(9);  // the same mode again
  EXPECT_EQ(LitCount(graphics.Pixels()), 0);
  graphics.DrawBox(10, 10, 100, 100);
  graphics.SetScreenMode(0);
  // Leaving for mode 0 does not wipe the picture, as the next test shows, so it is the entry into
  // a graphics mode that has to clear it.
  graphics.SetScreenMode(2);
  EXPECT_EQ(graphics.Pixels().height(), 200);
  EXPECT_EQ(LitCount(graphics.Pixels()), 0);
}

TEST(FramebufferGraphics, TheTextScreenKeepsTheLastPictureReadable) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(1);
  graphics.DrawLine(0, 0, 9, 0, kStyleSolid);
  graphics.SetScreenMode(0);
  // The ten pixels are x 0 to 9 of the line drawn in mode 1; mode 0 refuses new drawing but leaves
  // the buffer as it was.
  EXPECT_EQ(LitCount(graphics.Pixels()), 10);
}

TEST(FramebufferGraphics, ClearScreenDarkensEveryPixelAndKeepsTheMode) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(11);
  // The box runs along the outermost pixels of the 640 by 480 screen, so a clear that stopped
  // short of an edge would leave some of them lit.
  graphics.DrawBox(0, 0, 639, 479);
  graphics.ClearScreen();
  EXPECT_EQ(LitCount(graphics.Pixels()), 0);
  EXPECT_EQ(graphics.ScreenMode(), 11);
  EXPECT_EQ(graphics.Pixels().height(), 480);
}

TEST(FramebufferGraphics, DrawBoxLightsTheFourSolidSidesAndEndsAtTheSecondCorner) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(1);
  graphics.DrawBox(5.5L, 3, 1, 0.5L);  // rounds to (6,3)-(1,0); any two opposite corners
  EXPECT_EQ(Window(graphics.Pixels(), 8, 5),
            (std::vector<std::string>{".######.", ".#....#.", ".#....#.", ".######.", "........"}));
  // From the second corner (1, 0) this line goes straight down over the box's left side, which is
  // already lit from y 0 to 3, so it adds just (1, 4). The box is 6 wide and 4 high: 2 * 6 + 2 * 4
  // - 4 = 16 pixels, the corners counted once.
  graphics.DrawLineTo(1, 4, 0xFFFF);
  EXPECT_TRUE(graphics.Pixels().Lit(1, 4));
  EXPECT_EQ(LitCount(graphics.Pixels()), 17);  // 16 of the box and (1, 4)
}

TEST(FramebufferGraphics, DrawBoxOfOnePointLightsOnePixel) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(1);
  // All four sides shrink to the same pixel.
  graphics.DrawBox(7, 7, 7, 7);
  EXPECT_EQ(LitCount(graphics.Pixels()), 1);
  EXPECT_TRUE(graphics.Pixels().Lit(7, 7));
}

TEST(FramebufferGraphics, DrawLineToStartsAtTheLastSecondPointWithItsOwnStyle) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(9);
  graphics.DrawLine(1, 1, 1, 1, kStyleSolid);  // one pixel, and the current point
  // 0xCCCC is two on, two off. Starting at (1, 1) it lights x 1, 2, 5 and 6 and leaves 7 and 8
  // dark; the lit (8, 1) in the picture comes from the vertical line, whose fifth pixel up from
  // (8, 5) is on again.
  graphics.DrawLineTo(8, 1, 0xCCCC);
  graphics.DrawLineTo(8, 5, 0xCCCC);  // vertical: the style runs up from (8, 5)
  EXPECT_EQ(Window(graphics.Pixels(), 10, 6),
            (std::vector<std::string>{"..........", ".##..##.#.", "..........", "..........",
                                      "........#.", "........#."}));
}

TEST(FramebufferGraphics, ModeSwitchPutsTheCurrentPointAtTheOrigin) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(9);
  // Moves the current point to (50, 50). If the switch kept it, the next line would start there
  // and not give the four pixels x 0 to 3 of the top row.
  graphics.DrawLine(0, 0, 50, 50, kStyleSolid);
  graphics.SetScreenMode(9);
  graphics.DrawLineTo(3, 0, kStyleSolid);
  EXPECT_EQ(Window(graphics.Pixels(), 5, 1), std::vector<std::string>{"####."});
  EXPECT_EQ(LitCount(graphics.Pixels()), 4);
}

}  // namespace
}  // namespace dipole::platform

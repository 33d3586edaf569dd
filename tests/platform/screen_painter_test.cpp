/*
 * Checks the terminal output that turns one text screen into the next. A ScreenPainter remembers
 * what it last painted, so the order of Paint calls matters: the first draws everything and later
 * ones send the difference. The output is compared byte for byte or fed to an emulated terminal,
 * whose rows and cursor are then read. The last tests cover the text screen and its plain-text
 * form without a painter.
 */
#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include "vt_screen.h"

namespace dipole::platform::terminal {
namespace {

TEST(ScreenPainterTest, TheFirstPaintDrawsTheWholeScreenAtTheTopLeft) {
  TextScreen screen;
  screen.MoveCursor(10, 19);
  screen.Write("CENTER-FED DIPOLE");
  screen.MoveCursor(25, 79);
  screen.Write("Z");
  ScreenPainter painter;
  // The terminal is larger than the 25 x 80 screen, so a painter that relied on lines wrapping at
  // column 80 would show shifted rows.
  testing::VtScreen vt(30, 100);
  vt.Feed("garbage everywhere");
  vt.Feed(painter.Paint(screen, false));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(vt.Row(row).substr(0, 80), screen.Row(row));
  EXPECT_EQ(vt.Row(1).substr(0, 7), "       ");  // the garbage was cleared
  EXPECT_FALSE(vt.cursorVisible());
}

TEST(ScreenPainterTest, LaterPaintsSendOnlyWhatChanged) {
  TextScreen screen;
  ScreenPainter painter;
  testing::VtScreen vt(25, 80);
  vt.Feed(painter.Paint(screen, false));
  screen.MoveCursor(4, 1);
  screen.Write("Free Memory 640.00 K");
  std::string update = painter.Paint(screen, false);
  EXPECT_EQ(update, "\x1b[4;1HFree Memory 640.00 K");
  screen.MoveCursor(4, 1);
  screen.Write("Free Memory 630.00 K");
  // "Free Memory " fills columns 1 to 12 and the 6 column 13, so the only changed digit is in
  // column 14.
  EXPECT_EQ(painter.Paint(screen, false), "\x1b[4;14H3");
  EXPECT_EQ(painter.Paint(screen, false), "");  // nothing new, nothing sent
}

TEST(ScreenPainterTest, TheCursorShowsOnlyWhileALineIsTyped) {
  TextScreen screen;
  ScreenPainter painter;
  testing::VtScreen vt(25, 80);
  screen.MoveCursor(2, 1);
  screen.Write("? 12");
  vt.Feed(painter.Paint(screen, true));
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursorRow(), 2);
  // Four characters from column 1 leave the cursor in column 5, where the next one will go.
  EXPECT_EQ(vt.cursorColumn(), 5);
  screen.Write("3");
  vt.Feed(painter.Paint(screen, true));
  EXPECT_EQ(vt.Row(2).substr(0, 5), "? 123");
  EXPECT_EQ(vt.cursorColumn(), 6);
  EXPECT_TRUE(vt.cursorVisible());
  vt.Feed(painter.Paint(screen, false));
  EXPECT_FALSE(vt.cursorVisible());
}

TEST(ScreenPainterTest, ControlBytesNeverReachTheTerminal) {
  TextScreen screen;
  // The length is given because the text is meant as eight raw bytes. Escape, bell and the byte
  // above ASCII each become a question mark, so columns keep their places.
  screen.Write(std::string("a\x1b[2Jb\a\xc3", 8));
  ScreenPainter painter;
  std::string update = painter.Paint(screen, false);
  EXPECT_EQ(update.find('\a'), std::string::npos);
  EXPECT_NE(update.find("a?[2Jb??"), std::string::npos);
}

TEST(ScreenPainterTest, InvalidateRedrawsEverything) {
  TextScreen screen;
  screen.Write("kept");
  ScreenPainter painter;
  painter.Paint(screen, false);
  painter.Invalidate();
  // The emulator is new and blank: without Invalidate the second paint would be empty and "kept"
  // would not appear.
  testing::VtScreen vt(25, 80);
  vt.Feed(painter.Paint(screen, false));
  EXPECT_EQ(vt.Row(1).substr(0, 4), "kept");
}

TEST(TextScreenTest, BackSpaceGoesBackOverAWrap) {
  TextScreen screen;
  screen.MoveCursor(3, 80);
  // x fills column 80 of row 3 and y wraps to row 4, column 1. The two steps back must erase both
  // and cross the row boundary again.
  screen.Write("xy");
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 2);
  screen.BackSpace();
  screen.BackSpace();
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 80);
  EXPECT_EQ(screen.Row(3)[79], ' ');
  EXPECT_EQ(screen.Row(4)[0], ' ');
}

TEST(PlainTextTest, LeavesOutTrailingBlanksAndEmptyRows) {
  TextScreen screen;
  screen.MoveCursor(2, 3);
  screen.Write("menu  ");
  // The empty first row and the two leading blanks stay, since they place the text; the blanks
  // after "menu" and the rows below it go.
  EXPECT_EQ(PlainText(screen), "\n  menu\n");
}

}  // namespace
}  // namespace dipole::platform::terminal

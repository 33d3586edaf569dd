/*
 * Checks the in-memory console, keyboard and clock, and the scripted input that plays the user. A
 * test queues lines and keys in m.input; ReadLine and WaitForKey then take the next event, which
 * must be of the kind they ask for, and both keep a snapshot of the screen. Screen positions count
 * from 1 on 25 rows of 80 columns, while the strings returned by Row are indexed from 0.
 */
#include "platform/memory_machine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_error.h"

namespace dipole::platform {
namespace {

// Gives -1 when the action raises nothing, so a call that wrongly succeeds fails the comparison
// with the expected number.
int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return -1;
}

TEST(MemoryConsoleTest, WritesAtTheCursorWithoutALineEnd) {
  MemoryMachine m;
  m.console.MoveCursor(10, 19);
  m.console.WriteText("CENTER");
  // 18 blanks, 6 letters and 56 blanks make the full 80 columns; the cursor ends at 19 + 6 = 25.
  EXPECT_EQ(m.console.Row(10), std::string(18, ' ') + "CENTER" + std::string(56, ' '));
  EXPECT_EQ(m.console.cursor_row(), 10);
  EXPECT_EQ(m.console.cursor_column(), 25);
  m.console.NewLine();
  EXPECT_EQ(m.console.cursor_row(), 11);
  EXPECT_EQ(m.console.cursor_column(), 1);
}

TEST(MemoryConsoleTest, WrapsAtColumn80) {
  MemoryMachine m;
  m.console.MoveCursor(3, 78);
  m.console.WriteText("abcde");
  // Index 77 is column 78: a, b and c fill columns 78 to 80, then d and e start row 4 and leave
  // the cursor in column 3.
  EXPECT_EQ(m.console.Row(3).substr(77), "abc");
  EXPECT_EQ(m.console.Row(4).substr(0, 3), "de ");
  EXPECT_EQ(m.console.cursor_row(), 4);
  EXPECT_EQ(m.console.cursor_column(), 3);
}

TEST(MemoryConsoleTest, ScrollsUpPastRow25) {
  MemoryMachine m;
  m.console.MoveCursor(1, 1);
  m.console.WriteText("top");
  m.console.MoveCursor(25, 1);
  m.console.WriteText("bottom");
  m.console.NewLine();
  EXPECT_EQ(m.console.Row(24).substr(0, 6), "bottom");
  EXPECT_EQ(m.console.Row(25), std::string(80, ' '));
  EXPECT_EQ(m.console.Row(1), std::string(80, ' '));  // "top" scrolled off
  EXPECT_EQ(m.console.cursor_row(), 25);
  m.console.MoveCursor(25, 79);
  m.console.WriteText("xyz");  // wraps past the last cell and scrolls
  // The text is read from row 24 because writing the z scrolled the screen; x and y had gone into
  // columns 79 and 80 of row 25.
  EXPECT_EQ(m.console.Row(24).substr(78), "xy");
  EXPECT_EQ(m.console.Row(25)[0], 'z');
}

TEST(MemoryConsoleTest, ClearScreenBlanksAndHomesTheCursor) {
  MemoryMachine m;
  m.console.MoveCursor(5, 5);
  m.console.WriteText("x");
  m.console.ClearScreen();
  EXPECT_EQ(m.console.Cell(5, 5), ' ');
  EXPECT_EQ(m.console.cursor_row(), 1);
  EXPECT_EQ(m.console.cursor_column(), 1);
}

TEST(MemoryConsoleTest, CursorOffTheScreenIsArgumentOutOfRange) {
  MemoryMachine m;
  // One step beyond each edge: rows 0 and 26, columns 0 and 81.
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    // The copies row = row and column = column are needed because C++17 does not let a lambda
    // capture structured bindings by reference.
    EXPECT_EQ(ErrorNumberOf([&, row = row, column = column] {
                m.console.MoveCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
              }),
              RunTimeError::kIllegalFunctionCall)
        << row << "," << column;
  }
}

TEST(MemoryConsoleTest, ReadLineSnapshotsEchoesAndMovesToTheNextRow) {
  MemoryMachine m;
  m.input.Line("14.2, 10");
  m.console.MoveCursor(2, 1);
  m.console.WriteText("? ");
  EXPECT_EQ(m.console.ReadLine(), "14.2, 10");
  // Fatal on purpose, since the next line reads element 0.
  ASSERT_EQ(m.console.snapshots().size(), 1u);
  const std::string& shot = m.console.snapshots()[0];
  // 25 rows of 80 characters with one separator between neighbours, 24 in all, and none after the
  // last row. A row therefore takes 81 characters and row 2 starts at index 81.
  EXPECT_EQ(shot.size(), 25u * 80u + 24u);
  EXPECT_EQ(shot.substr(81, 80), "? " + std::string(78, ' '));  // before the typing
  EXPECT_EQ(m.console.Row(2).substr(0, 10), "? 14.2, 10");
  EXPECT_EQ(m.console.cursor_row(), 3);
  EXPECT_EQ(m.console.cursor_column(), 1);
}

TEST(MemoryConsoleTest, ReadLineKeepsAtMost255Characters) {
  MemoryMachine m;
  // The characters past the 255th are dropped without an error.
  m.input.Line(std::string(300, '7'));
  EXPECT_EQ(m.console.ReadLine().size(), 255u);
}

TEST(MemoryKeyboardTest, KeysArriveOnlyWhenTheProgramWaits) {
  MemoryMachine m;
  m.input.Key();
  // The scripted key does not count as pressed yet; WaitForKey is what takes it from the script
  // and makes it available.
  EXPECT_FALSE(m.keyboard.KeyWaiting());
  EXPECT_FALSE(m.keyboard.TakeKey());
  m.keyboard.WaitForKey();
  EXPECT_TRUE(m.keyboard.KeyWaiting());
  EXPECT_TRUE(m.keyboard.KeyWaiting());  // looking does not take it
  EXPECT_TRUE(m.keyboard.TakeKey());
  EXPECT_FALSE(m.keyboard.KeyWaiting());
  EXPECT_EQ(m.console.snapshots().size(), 1u);
  EXPECT_TRUE(m.input.Exhausted());
}

TEST(MemoryKeyboardTest, AKeyPressedEarlyIsWaitingAndAWaitDoesNotUseTheScript) {
  MemoryMachine m;
  m.input.PressKeyNow();
  m.input.Key();
  EXPECT_TRUE(m.keyboard.KeyWaiting());
  // Returns at once and leaves the scripted key alone. Only the second wait, after the early key
  // has been taken, uses up the script.
  m.keyboard.WaitForKey();  // one is waiting already
  EXPECT_FALSE(m.input.Exhausted());
  EXPECT_TRUE(m.keyboard.TakeKey());
  m.keyboard.WaitForKey();
  EXPECT_TRUE(m.input.Exhausted());
}

TEST(ScriptedInputTest, TheWrongEventOrAnEmptyScriptIsInputPastEnd) {
  MemoryMachine m;
  EXPECT_EQ(ErrorNumberOf([&] { m.console.ReadLine(); }), RunTimeError::kInputPastEnd);
  EXPECT_EQ(ErrorNumberOf([&] { m.keyboard.WaitForKey(); }), RunTimeError::kInputPastEnd);
  // The script is no longer empty, but its next event is a key and not a line, which raises the
  // same error.
  m.input.Key();
  EXPECT_EQ(ErrorNumberOf([&] { m.console.ReadLine(); }), RunTimeError::kInputPastEnd);
  // A separate machine, so that its script holds nothing but the line.
  MemoryMachine other;
  other.input.Line("1");
  EXPECT_EQ(ErrorNumberOf([&] { other.keyboard.WaitForKey(); }), RunTimeError::kInputPastEnd);
}

TEST(ScriptedInputTest, EndlessKeysLetEveryWaitFindAKey) {
  MemoryMachine m;
  m.input.set_endless_keys(true);
  for (int i = 0; i < 3; ++i) {
    m.keyboard.WaitForKey();
    EXPECT_TRUE(m.keyboard.TakeKey());
  }
  // Even with endless keys a key appears only through a wait, so none is left once the third has
  // been taken.
  EXPECT_FALSE(m.keyboard.KeyWaiting());
}

TEST(MemoryMachineTest, TheMachineRefersToItsOwnParts) {
  MemoryMachine m;
  // Compares addresses, not values: code that runs on m.machine has to change the same objects the
  // test inspects, and a copy would go unnoticed otherwise.
  EXPECT_EQ(&m.machine.console, &m.console);
  EXPECT_EQ(&m.machine.keyboard, &m.keyboard);
  EXPECT_EQ(&m.machine.clock, &m.clock);
  EXPECT_EQ(&m.machine.graphics, &m.graphics);
  EXPECT_EQ(&m.machine.memory, &m.memory);
  EXPECT_TRUE(m.machine.dataDirectories.empty());
  // The sleep goes in through the machine and is read back from m.clock, which starts at 0 and
  // advances without real waiting.
  m.machine.clock.Sleep(0.44L);
  EXPECT_EQ(m.clock.SecondsSinceMidnight(), 0.44L);
}

}  // namespace
}  // namespace dipole::platform

// The in-memory face that tests (and the batch commands) drive: a virtual 80x25 screen,
// scripted input, a fake clock and a framebuffer whose pixels can be read.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/framebuffer_graphics.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory_meter.h"
#include "platform/text_screen.h"

namespace dipole::platform {

// Scripted input is delivered only when the program blocks: ReadLine takes the next Line
// event; WaitForKey turns the next Key event into a waiting key press. An event of the
// wrong kind, or an empty script while the program blocks, is RunTimeError kInputPastEnd
// (so a test never hangs). PressKeyNow() makes a press already waiting.
class ScriptedInput {
 public:
  void Line(std::string text) { events_.push_back({false, std::move(text)}); }
  void Key() { events_.push_back({true, {}}); }
  void PressKeyNow() { ++waitingKeys_; }
  void set_endless_keys(bool on) { endlessKeys_ = on; }  // every wait finds a key (batch)

  std::string NextLine();
  void DeliverKey();  // for WaitForKey
  int waiting_keys() const { return waitingKeys_; }
  bool TakeWaitingKey();
  bool endless_keys() const { return endlessKeys_; }
  bool Exhausted() const { return events_.empty(); }

 private:
  struct Event {
    bool key;
    std::string text;
  };
  std::deque<Event> events_;
  int waitingKeys_ = 0;
  bool endlessKeys_ = false;
};

class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(ScriptedInput& input) : input_(input) {}

  void ClearScreen() override;
  void MoveCursor(int16_t row, int16_t column) override;
  void WriteText(std::string_view text) override;  // wraps at column 80, scrolls past row 25
  void NewLine() override;
  std::string ReadLine() override;  // echoes the scripted line, then a line end
  void Beep() override { ++beeps_; }

  std::string Row(int row) const;  // 80 characters, row 1..25
  char Cell(int row, int column) const;
  int cursor_row() const { return screen_.row(); }
  int cursor_column() const { return screen_.column(); }
  int beeps() const { return beeps_; }
  // The screen (25 rows joined by '\n') each time the program blocked for input, in order.
  const std::vector<std::string>& snapshots() const { return snapshots_; }
  void Snapshot();  // records the screen now

 private:
  ScriptedInput& input_;
  TextScreen screen_;
  int beeps_ = 0;
  std::vector<std::string> snapshots_;
};

class MemoryKeyboard : public Keyboard {
 public:
  MemoryKeyboard(ScriptedInput& input, MemoryConsole& console) : input_(input), console_(console) {}
  bool KeyWaiting() override;
  bool TakeKey() override;
  void WaitForKey() override;  // snapshots the screen, then delivers the next scripted key

 private:
  ScriptedInput& input_;
  MemoryConsole& console_;
};

class FakeClock : public Clock {
 public:
  Real SecondsSinceMidnight() override { return now_; }
  void Sleep(Real seconds) override { now_ += seconds; }
  void Advance(Real seconds) { now_ += seconds; }
  void Set(Real seconds) { now_ = seconds; }

 private:
  Real now_ = 0;
};

class MemoryMachine {
 public:
  MemoryMachine();
  ScriptedInput input;
  MemoryConsole console{input};
  MemoryKeyboard keyboard{input, console};
  FakeClock clock;
  FramebufferGraphics graphics;
  MemoryMeter memory;
  Machine machine;  // refers to the members above; dataDirectories empty until a test sets it
};

}  // namespace dipole::platform

/*
 * Runs the dialogue without a terminal. Console and keyboard draw on one script, so lines and keys
 * must be queued in the order the program asks for them. Both blocking calls record the screen
 * before they touch the script, so the last snapshot survives even when the script throws.
 */
#include "platform/memory_machine.h"

#include "platform/runtime_error.h"

namespace dipole::platform {

namespace {

constexpr std::size_t kMaxLineLength = 255;

[[noreturn]] void ScriptEnded(const char* expected, const char* found) {
  throw RunTimeError(RunTimeError::kInputPastEnd,
                     std::string("scripted input: ") + expected + " awaited, " + found);
}

}  // namespace

std::string ScriptedInput::NextLine() {
  if (events_.empty()) ScriptEnded("a line", "script exhausted");
  if (events_.front().key) ScriptEnded("a line", "a key press comes next");
  std::string text = std::move(events_.front().text);
  events_.pop_front();
  return text;
}

// The press stays waiting until TakeWaitingKey removes it, so two waits in a row use up only one
// event.
void ScriptedInput::DeliverKey() {
  if (waitingKeys_ > 0) return;  // nothing to wait for
  // Endless keys bypass the queue, leaving scripted lines in place for NextLine.
  if (endlessKeys_) {
    ++waitingKeys_;
    return;
  }
  if (events_.empty()) ScriptEnded("a key press", "script exhausted");
  if (!events_.front().key) ScriptEnded("a key press", "a line comes next");
  events_.pop_front();
  ++waitingKeys_;
}

bool ScriptedInput::TakeWaitingKey() {
  if (waitingKeys_ == 0) return false;
  --waitingKeys_;
  return true;
}

void MemoryConsole::ClearScreen() {
  screen_.Clear();
}

void MemoryConsole::MoveCursor(int16_t row, int16_t column) {
  screen_.MoveCursor(row, column);
}

void MemoryConsole::WriteText(std::string_view text) {
  screen_.Write(text);
}

void MemoryConsole::NewLine() {
  screen_.NewLine();
}

std::string MemoryConsole::ReadLine() {
  Snapshot();
  std::string line = input_.NextLine();
  // The cut comes before the echo, so screen and caller get the same text: 300 characters become
  // 255.
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);  // the keyboard refuses more
  WriteText(line);
  NewLine();
  return line;
}

std::string MemoryConsole::Row(int row) const {
  if (row < 1 || row > kScreenRows) return std::string(kScreenColumns, ' ');
  return screen_.Row(row);
}

char MemoryConsole::Cell(int row, int column) const {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return ' ';
  return screen_.Row(row)[column - 1];
}

void MemoryConsole::Snapshot() {
  std::string screen;
  for (int row = 1; row <= kScreenRows; ++row) {
    // Separates rows only, so 25 rows hold 24 line ends.
    if (row > 1) screen += '\n';
    screen += screen_.Row(row);
  }
  snapshots_.push_back(std::move(screen));
}

bool MemoryKeyboard::KeyWaiting() {
  return input_.waiting_keys() > 0;
}

bool MemoryKeyboard::TakeKey() {
  return input_.TakeWaitingKey();
}

void MemoryKeyboard::WaitForKey() {
  console_.Snapshot();
  input_.DeliverKey();
}

// The references bind to this object's own members, so a copy's machine would still refer to the
// original's console and keyboard.
MemoryMachine::MemoryMachine() : machine{console, keyboard, clock, graphics, memory, {}} {}

}  // namespace dipole::platform

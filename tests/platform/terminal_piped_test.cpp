// The real face without a terminal: a script on standard input, a log on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime_error.h"
#include "platform/terminal/terminal_machine.h"
#include "support/paths.h"

namespace dipole::platform::terminal {
namespace {

// A machine reading `script` from a file and writing to a file, both plain files.
class PipedRun {
 public:
  explicit PipedRun(const std::string& script) {
    auto dir = dipole::testing::FreshTempDir();
    std::ofstream(dir / "script", std::ios::binary) << script;
    outPath_ = dir / "log";
    in_ = ::open((dir / "script").c_str(), O_RDONLY | O_CLOEXEC);
    out_ = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    TerminalOptions options;
    options.inputFd = in_;
    options.outputFd = out_;
    machine_ = std::make_unique<TerminalMachine>(options);
  }
  ~PipedRun() {
    machine_.reset();
    ::close(in_);
    ::close(out_);
  }
  Machine& m() { return machine_->machine(); }
  void End() { machine_.reset(); }
  std::string Log() const {
    std::ifstream in(outPath_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  int in_ = -1;
  int out_ = -1;
  std::filesystem::path outPath_;
  std::unique_ptr<TerminalMachine> machine_;
};

int ErrorNumberOf(const std::function<void()>& action, std::string* message = nullptr) {
  try {
    action();
  } catch (const RunTimeError& error) {
    if (message) *message = error.what();
    return error.number();
  }
  return -1;
}

TEST(PipedTerminalTest, AScriptHoldsOneLinePerEntryAndOnePerKeyPress) {
  PipedRun run("  3,9\r\n\nany\nabc\x7f\x7f\x7fx\t1\n");
  Machine& m = run.m();
  m.console.WriteText("Select Option - Enter Appropriate Number:");
  m.console.MoveCursor(10, 1);
  m.console.WriteText("? ");
  EXPECT_EQ(m.console.ReadLine(), "  3,9");
  // The discarding TakeKey of a screen finds nothing: no line is taken before a wait.
  EXPECT_FALSE(m.keyboard.KeyWaiting());
  EXPECT_FALSE(m.keyboard.TakeKey());
  m.keyboard.WaitForKey();  // takes the empty line
  EXPECT_TRUE(m.keyboard.KeyWaiting());
  EXPECT_TRUE(m.keyboard.TakeKey());
  EXPECT_FALSE(m.keyboard.KeyWaiting());
  m.keyboard.WaitForKey();  // takes "any"
  m.keyboard.WaitForKey();  // a key already waits: takes nothing
  EXPECT_TRUE(m.keyboard.TakeKey());
  EXPECT_EQ(m.console.ReadLine(), "x 1");  // Backspace edits, a tab is a blank
  std::string message;
  EXPECT_EQ(ErrorNumberOf([&] { m.console.ReadLine(); }, &message), RunTimeError::kInputPastEnd);
  EXPECT_EQ(message, "standard input closed");
  EXPECT_EQ(ErrorNumberOf([&] { m.keyboard.WaitForKey(); }), RunTimeError::kInputPastEnd);
  run.End();
  std::string log = run.Log();
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << "an escape sequence went to a file";
  EXPECT_NE(log.find("Select Option - Enter Appropriate Number:\n"), std::string::npos);
  EXPECT_NE(log.find("\n?   3,9\n"), std::string::npos) << log;
}

TEST(PipedTerminalTest, TheLogHoldsEachScreenOnceAtEveryWaitAndAtTheEnd) {
  PipedRun run("\n");
  Machine& m = run.m();
  m.console.MoveCursor(10, 19);
  m.console.WriteText("TITLE");
  m.keyboard.WaitForKey();
  m.keyboard.TakeKey();
  m.console.ClearScreen();
  m.console.WriteText("END");
  m.console.Beep();
  run.End();
  std::string expected = std::string(9, '\n') + std::string(18, ' ') + "TITLE\n\nEND\n\n";
  EXPECT_EQ(run.Log(), expected);  // no bell either
}

TEST(PipedTerminalTest, OverlongLinesAndStrayBytesAreCutWithoutHarm) {
  std::string script = std::string(300, '7') + "\n" + std::string("1\0002\xc3\xa9", 5) + "\n" +
                       std::string(100000, '8');
  PipedRun run(script);
  Machine& m = run.m();
  EXPECT_EQ(m.console.ReadLine(), std::string(255, '7'));
  EXPECT_EQ(m.console.ReadLine(), "12??");  // NUL dropped; bytes beyond ASCII shown as '?'
  EXPECT_EQ(m.console.ReadLine(), std::string(255, '8'));  // the last line, without its end
  EXPECT_EQ(ErrorNumberOf([&] { m.console.ReadLine(); }), RunTimeError::kInputPastEnd);
}

TEST(PipedTerminalTest, TheGraphicsScreenWorksWithoutAView) {
  PipedRun run("\n");
  Machine& m = run.m();
  m.graphics.SetScreenMode(9);
  m.graphics.DrawBox(10, 10, 20, 20);
  m.keyboard.WaitForKey();
  EXPECT_TRUE(m.graphics.Pixels().Lit(10, 10));
  EXPECT_EQ(ErrorNumberOf([&] { m.graphics.SetScreenMode(4); }),
            RunTimeError::kIllegalFunctionCall);
  EXPECT_EQ(m.graphics.ScreenMode(), 9);
}

}  // namespace
}  // namespace dipole::platform::terminal

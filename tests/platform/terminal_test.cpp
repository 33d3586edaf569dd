// The real face on a pseudo-terminal: what it draws, how keys count, how lines are typed,
// that a key wait sleeps, and that the terminal comes back on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime_error.h"
#include "platform/terminal/terminal_machine.h"
#include "platform/text_file.h"
#include "pty_session.h"
#include "support/paths.h"

namespace dipole::platform::terminal {
namespace {

using std::chrono::milliseconds;
using testing::PtySession;

// The modes of a pseudo-terminal nobody has touched: what every exit must leave behind.
struct termios FreshModes() {
  // Stays all zero if the pair cannot be opened, so the comparison in ExpectRestored would then be
  // made against zeroes rather than real defaults.
  int master = -1;
  int slave = -1;
  struct termios modes {};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(master);
    ::close(slave);
  }
  return modes;
}

// Call it after Wait, once the child has ended, since it reads the modes and the output as they
// finally stand. It returns void because ASSERT_NE can be used only in a function without a
// result; a failure there leaves this helper, not the calling test.
void ExpectRestored(const PtySession& session) {
  struct termios now = session.Modes();
  struct termios fresh = FreshModes();
  EXPECT_EQ(now.c_lflag, fresh.c_lflag);
  EXPECT_EQ(now.c_iflag, fresh.c_iflag);
  EXPECT_EQ(now.c_cc[VMIN], fresh.c_cc[VMIN]);
  std::string out = session.output();
  // Searching from the end finds the last leave sequence, and the search for an enter sequence
  // starts from there. A run may thus enter and leave several times, as long as leaving comes
  // last.
  auto left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  EXPECT_EQ(out.find("\x1b[?1049h", left), std::string::npos) << "entered again after leaving";
}

// ISIG has to stay on while line mode and echo are off: the terminal itself then still turns a
// typed Ctrl-C into SIGINT, which the CtrlC case below depends on.
bool RawNow(const PtySession& session) {
  struct termios modes = session.Modes();
  return (modes.c_lflag & (ICANON | ECHO)) == 0 && (modes.c_lflag & ISIG) != 0;
}

// A view that reports itself in the terminal, so the test sees when it is shown.
class MarkerView : public GraphicsView {
 public:
  // With pressAfterPumps at 0 the view reports no press at all, so a key wait can then end only
  // through the terminal.
  MarkerView(TerminalOutput& terminal, int pressAfterPumps)
      : terminal_(terminal), pressAfterPumps_(pressAfterPumps) {}
  // Adds up the pixel bytes, which gives the count of lit pixels as long as a lit one is stored as
  // 1. Ten pixels of a line then read "lit 10".
  void Show(const Framebuffer& pixels) override {
    int lit = 0;
    for (uint8_t p : pixels.Data()) lit += p;
    terminal_.Write("[SHOW " + std::to_string(pixels.width()) + "x" +
                    std::to_string(pixels.height()) + " lit " + std::to_string(lit) + "]");
  }
  void Hide() override { terminal_.Write("[HIDE]"); }
  int EventFd() const override { return -1; }
  // With a limit of 3, the first two calls return false and the third and later ones true. With 0
  // the left side stops the evaluation and pumps_ is not even counted.
  bool PumpEvents() override { return pressAfterPumps_ > 0 && ++pumps_ >= pressAfterPumps_; }
  bool UsesTerminal() const override { return true; }

 private:
  // Held by reference, so the terminal output must outlive the view.
  TerminalOutput& terminal_;
  int pressAfterPumps_;
  int pumps_ = 0;
};

TerminalOptions WithMarkerView(int pressAfterPumps = 0) {
  TerminalOptions options;
  // The count is captured by value because the factory is called after this function has returned.
  options.makeView = [pressAfterPumps](TerminalOutput& terminal) {
    return std::make_unique<MarkerView>(terminal, pressAfterPumps);
  };
  return options;
}

// The title-screen pattern: text, then one key.
int TitleThenKey() {
  // Runs in the child of the PtySession, and its result becomes the exit code the test checks: 0
  // if the wait left a press to take, 1 if it did not.
  TerminalMachine tm(WithMarkerView());
  Machine& m = tm.machine();
  m.graphics.SetScreenMode(0);
  m.console.MoveCursor(10, 19);
  m.console.WriteText("CENTER-FED DIPOLE ABOVE REAL, LOSSY GROUND");
  m.console.NewLine();
  m.keyboard.WaitForKey();
  return m.keyboard.TakeKey() ? 0 : 1;
}

TEST(TerminalTest, DrawsTheScreenRawOnTheAlternateScreenAndRestoresOnExit) {
  PtySession session(TitleThenKey);
  ASSERT_TRUE(session.ReadUntilShown("LOSSY GROUND"));
  EXPECT_TRUE(session.screen().alternate());
  // Columns count from 1 on the console but from 0 in the string, so column 19 is offset 18; the
  // title is 42 characters long.
  EXPECT_EQ(session.screen().Row(10).substr(18, 42), "CENTER-FED DIPOLE ABOVE REAL, LOSSY GROUND");
  EXPECT_TRUE(RawNow(session));
  session.Type("x");
  auto end = session.Wait();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
  ExpectRestored(session);
}

TEST(TerminalTest, WaitingForAKeySleepsInsteadOfSpinning) {
  PtySession session(TitleThenKey);
  ASSERT_TRUE(session.ReadUntilShown("LOSSY GROUND"));
  // The child spends this second inside WaitForKey. A polling loop would use up most of it as
  // processor time, far above the 0.2 seconds allowed below.
  session.ReadFor(milliseconds(1000));
  session.Type("\x1b");  // a lone ESC: one press after its short timeout
  auto end = session.Wait();
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_LT(end.cpuSeconds, 0.2) << "the key wait used the processor";
}

// Counts presses on row 1 until five have come.
int CountFivePresses() {
  // The exit codes tell the failures apart: 10 means a wait ended without a press to take, 11 that
  // a further press was left over after one key.
  TerminalMachine tm;
  Machine& m = tm.machine();
  for (int count = 1; count <= 5; ++count) {
    m.keyboard.WaitForKey();
    if (!m.keyboard.TakeKey()) return 10;
    if (m.keyboard.KeyWaiting()) return 11;  // a sequence gave more than one press
    m.console.MoveCursor(1, 1);
    m.console.WriteText("presses " + std::to_string(count));
  }
  // Holds the screen until a sixth key, so the test can still see "presses 5" before the alternate
  // screen is left.
  m.keyboard.WaitForKey();
  return 0;
}

TEST(TerminalTest, AnyKeyIsOnePressWholeSequencesIncluded) {
  PtySession session(CountFivePresses);
  // Typing starts only once the machine has taken over the terminal; bytes sent earlier could
  // still meet the line mode of a fresh terminal.
  ASSERT_TRUE(session.ReadUntil([&] { return session.screen().alternate(); }));
  // Up arrow, F5, a lone ESC, a two-byte UTF-8 letter and Enter: sequences of one to five bytes,
  // each worth one press.
  const char* keys[] = {"\x1b[A", "\x1b[15~", "\x1b", "\xc3\xa9", "\r"};
  for (int i = 0; i < 5; ++i) {
    session.Type(keys[i]);
    // Waiting for the counter after each key also keeps the lone ESC apart from the bytes of the
    // next key, with which it could otherwise be read as one sequence.
    ASSERT_TRUE(session.ReadUntilShown("presses " + std::to_string(i + 1))) << "key " << i;
  }
  session.Type("q");
  auto end = session.Wait();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
}

// Reads two lines at row 2 and shows them in brackets on row 5.
int TypeTwoLines() {
  TerminalMachine tm;
  Machine& m = tm.machine();
  m.console.MoveCursor(2, 1);
  m.console.WriteText("? ");
  std::string first = m.console.ReadLine();
  std::string second = m.console.ReadLine();
  m.console.MoveCursor(5, 1);
  m.console.WriteText("[" + first + "][" + second + "]");
  m.keyboard.WaitForKey();
  return 0;
}

TEST(TerminalTest, ALineIsEchoedAndEditedAndSpecialKeysAreIgnored) {
  PtySession session(TypeTwoLines);
  ASSERT_TRUE(session.ReadUntil([&] { return session.screen().Row(2)[0] == '?'; }));
  // The line grows to "12x" and DEL cuts it to "12". The next piece adds 3, ignores Left and
  // Delete, adds 4 and takes both off again with two backspaces. "34" then completes "1234", so
  // both DEL and BS have to erase.
  session.Type("12x\x7f");
  session.Type("3\x1b[D\x1b[3~4\x08\x08");
  // If the LF counted as a second Enter, the second ReadLine would return an empty line and
  // "[1234][z]" would not appear.
  session.Type("34\r\n");  // CR LF from the terminal is one Enter
  ASSERT_TRUE(session.ReadUntilShown("? 1234"));
  // The blank seventh cell shows that no byte of the ignored sequences, such as the "~", was
  // echoed behind the 4.
  EXPECT_EQ(session.screen().Row(2).substr(0, 7), "? 1234 ");
  session.Type("z\r");
  ASSERT_TRUE(session.ReadUntilShown("[1234][z]"));
  EXPECT_EQ(session.screen().Row(3).substr(0, 2), "z ");  // the next line at column 1
  session.Type("k");
  EXPECT_TRUE(session.Wait().exited);
}

int TypeLongLine() {
  TerminalMachine tm;
  Machine& m = tm.machine();
  std::string line = m.console.ReadLine();
  // The echo of 255 characters fills three rows of 80 and part of a fourth, so row 20 is clear of
  // it.
  m.console.MoveCursor(20, 1);
  m.console.WriteText("length " + std::to_string(line.size()));
  m.keyboard.WaitForKey();
  return 0;
}

TEST(TerminalTest, ALineTakesAt255CharactersAndRefusesMoreWithTheBell) {
  PtySession session(TypeLongLine);
  ASSERT_TRUE(session.ReadUntil([&] { return session.screen().alternate(); }));
  session.Type(std::string(300, '7') + "\r");
  ASSERT_TRUE(session.ReadUntilShown("length 255"));
  // One bell for each refused character: 300 typed less 255 taken. The Enter that follows must
  // still be accepted although the line is full.
  EXPECT_EQ(session.screen().bells(), 45);
  session.Type("k");
  EXPECT_TRUE(session.Wait().exited);
}

// The ways differ in the cleanup they leave to the language: a return runs the local destructors,
// exit skips those but runs the atexit handlers and static destructors, and abort runs neither.
enum class AfterKey { kReturn, kExit, kAbort };

// Waits for a key with a half-written results file beside an earlier one, then leaves in
// the given way without closing the file.
int WaitWithHalfWrittenFile(const std::filesystem::path& dir, AfterKey after) {
  // Declared before the machine, so on a plain return the terminal is restored first and the
  // unclosed file is dropped after it.
  TextOutputFile file(dir / "KERVANO.DAT");
  file.WriteLine("half a run");
  TerminalMachine tm;
  tm.machine().console.WriteText("waiting");
  tm.machine().keyboard.WaitForKey();
  if (after == AfterKey::kExit) std::exit(7);  // no destructor runs
  if (after == AfterKey::kAbort) std::abort();
  return 0;
}

// One way to end the child and the result expected of it. When endSignal is not 0 the exitCode is
// not compared.
struct ExitCase {
  const char* name;
  int signal;         // sent, unless `typed` is set
  const char* typed;  // typed instead
  AfterKey after;
  int endSignal;  // what the child dies of; 0: it exits with exitCode
  int exitCode;
};

class TerminalExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(TerminalExits, RestoreTheTerminalAndRemoveTheTemporary) {
  const ExitCase& c = GetParam();
  auto dir = dipole::testing::FreshTempDir();
  // The unnamed stream closes at the end of this statement, so the earlier file is complete before
  // the child starts.
  std::ofstream(dir / "KERVANO.DAT") << "earlier";
  PtySession session([&] { return WaitWithHalfWrittenFile(dir, c.after); });
  ASSERT_TRUE(session.ReadUntilShown("waiting"));
  // Without this check the test could pass on a terminal whose modes had not been changed in the
  // first place.
  ASSERT_TRUE(RawNow(session));
  if (c.typed != nullptr) {
    session.Type(c.typed);
  } else {
    session.Signal(c.signal);
  }
  auto end = session.Wait();
  // For a child that exits by itself the signal is expected to be 0, so an unexpected death by
  // signal fails here too.
  EXPECT_EQ(end.signal, c.endSignal);
  bool exitCodeKnown = true;
#if defined(__SANITIZE_ADDRESS__)
  // exit() runs the leak check in the child, which reports what the child inherited from
  // the test runner (a window system library) and exits with a code of its own.
  exitCodeKnown = c.after != AfterKey::kExit;
#endif
  if (c.endSignal == 0 && exitCodeKnown) {
    EXPECT_EQ(end.exitCode, c.exitCode);
  }
  ExpectRestored(session);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  // The one entry left must be the earlier file with its old content: a file that was not closed
  // must neither replace it nor stay beside it.
  EXPECT_EQ(entries, 1) << "the temporary was left behind";
  std::ifstream earlier(dir / "KERVANO.DAT");
  std::string text;
  std::getline(earlier, text);
  EXPECT_EQ(text, "earlier");
}

// The signal cases expect the child to die of the very signal it got, not to exit with a code, so
// cleaning up must not hide the cause from the parent. CtrlC sends no signal itself but types byte
// 3 and leaves it to the terminal to raise SIGINT.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalExits,
    ::testing::Values(ExitCase{"Term", SIGTERM, nullptr, AfterKey::kReturn, SIGTERM, 0},
                      ExitCase{"Hup", SIGHUP, nullptr, AfterKey::kReturn, SIGHUP, 0},
                      ExitCase{"Int", SIGINT, nullptr, AfterKey::kReturn, SIGINT, 0},
                      ExitCase{"CtrlC", 0, "\x03", AfterKey::kReturn, SIGINT, 0},
                      ExitCase{"Quit", SIGQUIT, nullptr, AfterKey::kReturn, SIGQUIT, 0},
                      ExitCase{"Return", 0, "k", AfterKey::kReturn, 0, 0},
                      ExitCase{"Exit", 0, "k", AfterKey::kExit, 0, 7},
                      ExitCase{"Abort", 0, "k", AfterKey::kAbort, SIGABRT, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TerminalTest, ATooSmallTerminalGetsANoticeAndTheScreenReturnsWhenEnlarged) {
  // The session takes rows before columns, while the notice prints columns before rows: 20, 60 is
  // shown as 60x20.
  PtySession session(TitleThenKey, 20, 60);
  ASSERT_TRUE(session.ReadUntilText("Please enlarge the terminal to at least 80x25 (now 60x20)"));
  EXPECT_FALSE(session.screen().Contains("LOSSY GROUND"));
  // Wide enough but one row short of 25, so the notice must stay and merely update its numbers.
  session.Resize(24, 80);
  ASSERT_TRUE(session.ReadUntilText("(now 80x24)"));
  session.Resize(30, 100);
  ASSERT_TRUE(session.ReadUntil([&] { return session.screen().Contains("LOSSY GROUND"); }));
  EXPECT_FALSE(session.screen().Contains("Please enlarge"));
  session.Type("x");
  EXPECT_TRUE(session.Wait().exited);
}

int GraphThenText() {
  TerminalMachine tm(WithMarkerView());
  Machine& m = tm.machine();
  m.graphics.SetScreenMode(9);
  m.graphics.ClearScreen();
  m.graphics.DrawLine(0, 0, 9, 0, kStyleSolid);  // ten pixels
  m.keyboard.WaitForKey();
  // Takes the press that ended the first wait; left in place, it would end the second wait at
  // once.
  m.keyboard.TakeKey();
  m.graphics.SetScreenMode(0);
  m.console.MoveCursor(10, 23);
  m.console.WriteText("Output Data File is KERVANO.DAT ...");
  m.keyboard.WaitForKey();
  return 0;
}

TEST(TerminalTest, TheKeyWaitShowsTheGraphAndModeZeroBringsTheTextBack) {
  PtySession session(GraphThenText);
  ASSERT_TRUE(session.ReadUntilText("[SHOW 640x350 lit 10]"));
  session.Resize(30, 100);  // the graph is shown again for the new size
  ASSERT_TRUE(session.ReadUntil([&] {
    // The search resumes one character after the first "[SHOW", so it succeeds only when a second
    // one has been written.
    auto first = session.output().find("[SHOW");
    return session.output().find("[SHOW", first + 1) != std::string::npos;
  }));
  session.Type(" ");
  ASSERT_TRUE(session.ReadUntilText("[HIDE]"));
  ASSERT_TRUE(session.ReadUntil([&] { return session.screen().Contains("KERVANO.DAT ..."); }));
  // The last drawing of the text must come after the view is hidden, or the graph could still
  // cover it.
  EXPECT_LT(session.output().find("[HIDE]"), session.output().rfind("Output Data File"));
  session.Type(" ");
  EXPECT_TRUE(session.Wait().exited);
}

int PressInTheView() {
  // The test types nothing, so the wait can end only when the view reports a press on its third
  // pump.
  TerminalMachine tm(WithMarkerView(3));
  Machine& m = tm.machine();
  m.graphics.SetScreenMode(12);
  m.keyboard.WaitForKey();
  return m.keyboard.TakeKey() ? 0 : 1;
}

TEST(TerminalTest, APressInTheViewEndsTheKeyWait) {
  PtySession session(PressInTheView);
  auto end = session.Wait();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
  EXPECT_NE(session.output().find("[SHOW 640x480 lit 0]"), std::string::npos);
  EXPECT_LT(end.cpuSeconds, 0.2);
}

// Keys from the terminal, the screens to a log file.
int KeysInScreensToALog(const std::filesystem::path& log) {
  // Standard output has to be redirected before the machine is made, as the machine is built with
  // default options. Standard input stays on the pseudo-terminal.
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 1);
  ::close(fd);
  TerminalMachine tm;
  Machine& m = tm.machine();
  m.console.MoveCursor(2, 1);
  m.console.WriteText("? ");
  std::string line = m.console.ReadLine();
  m.console.WriteText("typed " + line);
  m.keyboard.WaitForKey();
  return 0;
}

TEST(TerminalTest, WithOutputToAFileTheScreensGoThereAsPlainTextAlsoOnAResize) {
  auto log = dipole::testing::FreshTempDir() / "log";
  PtySession session([&] { return KeysInScreensToALog(log); });
  // Nothing is drawn on the terminal in this setup, so the change of its modes is the sign that
  // the child is ready.
  ASSERT_TRUE(session.ReadUntil([&] { return RawNow(session); }));
  session.Resize(30, 100);
  // The pauses give the child time to handle each resize while it is still inside the same wait.
  session.ReadFor(milliseconds(100));
  session.Type("42\r");
  session.ReadFor(milliseconds(100));
  session.Resize(20, 60);
  session.ReadFor(milliseconds(100));
  session.Type("k");
  auto end = session.Wait();
  EXPECT_TRUE(end.exited);
  std::ifstream in(log, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two screens, one per wait, each closed by an empty line: "\n?\n\n" at ReadLine, with the blank
  // after the "?" trimmed, then "\n? 42\ntyped 42\n\n" at the key wait. The two resizes add
  // nothing.
  EXPECT_EQ(text, "\n?\n\n\n? 42\ntyped 42\n\n");
  EXPECT_TRUE(session.output().empty()) << "the terminal got output meant for the log";
}

}  // namespace
}  // namespace dipole::platform::terminal

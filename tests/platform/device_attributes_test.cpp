// Asking the terminal what it is (Primary Device Attributes) on a pseudo-terminal: the
// report comes back to the asker and never counts as a key press, also when it comes too
// late; keys typed around it stay keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/terminal.h"
#include "pty_session.h"

namespace dipole::platform::terminal {
namespace {

using testing::PtySession;

std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
  return out;
}

int AskThenReadALine() {
  Terminal terminal(TerminalOptions{});
  const std::string report = terminal.AskDeviceAttributes(5000);
  const std::string line = terminal.ReadLine();
  terminal.MoveCursor(5, 1);
  terminal.WriteText("[REPORT " + Visible(report) + "][LINE " + line + "]");
  terminal.WaitForKey();
  return 0;
}

TEST(DeviceAttributes, TheReportGoesToTheAskerAndTheKeysAroundItStayKeys) {
  PtySession session(AskThenReadALine);
  ASSERT_TRUE(session.ReadUntilText("\x1b[c"));
  session.Type("a\x1b[?63;1;2;4c");
  session.Type("b\r");
  ASSERT_TRUE(session.ReadUntilShown("[REPORT ESC[?63;1;2;4c][LINE ab]")) << session.output();
  session.Type("q");
  EXPECT_TRUE(session.Wait().exited);
}

int AskBrieflyThenCountKeys() {
  Terminal terminal(TerminalOptions{});
  const std::string report = terminal.AskDeviceAttributes(50);
  terminal.MoveCursor(3, 1);
  terminal.WriteText("[ASKED " + Visible(report) + "]");
  terminal.WaitForKey();  // the report must not end this wait: only the k does
  terminal.TakeKey();
  const std::string line = terminal.ReadLine();
  terminal.MoveCursor(5, 1);
  terminal.WriteText("[LINE " + line + "]");
  terminal.WaitForKey();
  return 0;
}

TEST(DeviceAttributes, AReportAfterTheWaitIsStillNoKeyPress) {
  PtySession session(AskBrieflyThenCountKeys);
  ASSERT_TRUE(session.ReadUntilShown("[ASKED ]"));
  session.Type("\x1b[?1;2c");
  session.ReadFor(std::chrono::milliseconds(200));
  session.Type("k");
  session.ReadFor(std::chrono::milliseconds(200));
  session.Type("z\r");
  // Had the report counted as the key, the k would have been left for the line.
  ASSERT_TRUE(session.ReadUntilShown("[LINE z]")) << session.output();
  session.Type("q");
  EXPECT_TRUE(session.Wait().exited);
}

}  // namespace
}  // namespace dipole::platform::terminal

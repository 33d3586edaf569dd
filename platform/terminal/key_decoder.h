// Turns the bytes a terminal sends into key presses: a plain byte is one press, and so is
// the whole sequence of an arrow, function or editing key, an Alt combination or a UTF-8
// character. Special keys get codes above the byte range.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dipole::platform::terminal {

enum KeyCode : int {
  kKeyUp = 0x100,
  kKeyDown,
  kKeyRight,
  kKeyLeft,
  kKeyHome,
  kKeyEnd,
  kKeyInsert,
  kKeyDelete,
  kKeyPageUp,
  kKeyPageDown,
  kKeyF1,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
  kKeyEscape,           // a lone ESC
  kKeyOther,            // a sequence not in the table, still one press
  kKeyCharacter,        // a character beyond ASCII (one UTF-8 sequence)
  kKeyView,             // a press in the graphics window
  kKeyAltBase = 0x200,  // Alt + byte: kKeyAltBase + byte
};

inline bool IsSpecialKey(int key) {
  return key >= kKeyUp;
}

class KeyDecoder {
 public:
  void Feed(std::string_view bytes);
  // The next complete key press, if the bytes so far hold one. A sequence that may still
  // grow (a lone ESC, the start of an escape sequence or of a UTF-8 character) waits.
  std::optional<int> Next();
  // True while bytes wait for the rest of their sequence (or of a control string).
  bool Waiting() const { return !pending_.empty() || inString_; }
  // No more bytes came in time: what waits counts as one press (a lone ESC is kKeyEscape);
  // a control string broken off is dropped.
  std::optional<int> Flush();

 private:
  // Drops the bytes of a control string (OSC, DCS, APC, PM) up to its terminator: a
  // terminal's reply or a pasted one is no key press, and its body must not reach a line.
  void SwallowString();

  std::string pending_;
  bool inString_ = false;
  bool stringBell_ = false;  // an OSC, which BEL also ends
};

}  // namespace dipole::platform::terminal

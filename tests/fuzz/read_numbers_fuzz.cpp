// The reading rule of typed entries over arbitrary bytes. The first byte picks how many
// numbers are asked for (1 + byte mod 5); the rest is the typed line.
//
// Beyond "no crash, no sanitizer report", the rule's own consequences are checked:
//  - exactly `count` values, none of them NaN (an overflow reads as an infinity);
//  - asking for fewer numbers gives the first ones of the same line unchanged (items beyond
//    the count are ignored, never looked at to decide an earlier one);
//  - a character that can neither begin nor continue a number, added at the end, changes
//    nothing: it stops the reading just as the end of the line does;
//  - the console's ReadNumbers yields what ParseNumbers gives for the line it delivers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_machine.h"
#include "platform/read_numbers.h"
#include "platform/real.h"
#include "scratch_dir.h"

namespace {

using dipole::Real;
using dipole::fuzzing::Violated;
using dipole::platform::ParseNumbers;

// Bitwise, so that -0 and +0 are told apart.
bool SameValues(const std::vector<Real>& a, const std::vector<Real>& b, std::size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::signbit(a[i]) != std::signbit(b[i]) || !(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = 1 + data[0] % 5;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::vector<Real> values = ParseNumbers(line, count);
  if (values.size() != count) Violated("exactly count values");
  for (Real v : values) {
    if (std::isnan(v)) Violated("no NaN from the reading rule");
  }

  for (std::size_t fewer = 1; fewer < count; ++fewer) {
    if (!SameValues(ParseNumbers(line, fewer), values, fewer)) {
      Violated("fewer numbers asked for: the first ones unchanged");
    }
  }

  for (const char* stopper : {"x", "\x01", ";", "\xff"}) {
    std::string longer(line);
    longer += stopper;
    if (!SameValues(ParseNumbers(longer, count), values, count)) {
      Violated("a stopping character at the end changes nothing");
    }
  }

  // Whatever line the console delivers (it may refuse an overlong one's tail), ReadNumbers
  // reads it by the same rule.
  dipole::platform::MemoryMachine echo;
  echo.input.Line(std::string(line));
  const std::string delivered = echo.console.ReadLine();
  dipole::platform::MemoryMachine memory;
  memory.input.Line(std::string(line));
  const std::vector<Real> typed = dipole::platform::ReadNumbers(memory.console, count);
  if (!SameValues(typed, ParseNumbers(delivered, count), count)) {
    Violated("ReadNumbers yields ParseNumbers of the delivered line");
  }
  return 0;
}

#include "platform/read_numbers.h"

#include <string>

#include "platform/decimal_item.h"

namespace dipole::platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

}  // namespace

// "The longest run that forms a number" is taken literally: in "1e" or "1e+" the run "1" is
// the number, and the 'e' that is left over cannot begin a number, so it stops the reading
// (every later item reads 0). Likewise "+" or "." alone form no number and stop the reading
// where they stand, and so does the second comma of "1,,2" (giving 1, 0, 0).
std::vector<Real> ParseNumbers(std::string_view line, std::size_t count) {
  std::vector<Real> values(count, Real(0));
  std::size_t at = 0;
  for (std::size_t item = 0; item < count; ++item) {
    at = SkipBlanks(line, at);
    std::size_t length = NumberPrefixLength(line.substr(at));
    if (length == 0) break;  // line ended, or a character that cannot begin a number
    values[item] = DecimalValue(line.substr(at, length));
    at = SkipBlanks(line, at + length);
    if (at < line.size() && line[at] == ',') ++at;
  }
  return values;
}

std::vector<Real> ReadNumbers(Console& console, std::size_t count) {
  console.WriteText("? ");
  std::string line = console.ReadLine();
  return ParseNumbers(line, count);
}

}  // namespace dipole::platform

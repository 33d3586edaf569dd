#include "platform/decimal_item.h"

#include <locale.h>

#include <cstdlib>
#include <string>

namespace dipole::platform {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}
bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

std::size_t CountDigits(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

// strtold follows LC_NUMERIC; the program's notation always uses '.'.
locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::size_t NumberPrefixLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && IsSign(text[at])) ++at;
  std::size_t mantissaDigits = CountDigits(text, at);
  at += mantissaDigits;
  if (at < text.size() && text[at] == '.') {
    std::size_t fraction = CountDigits(text, at + 1);
    if (mantissaDigits + fraction == 0) return 0;  // "." or "-." alone
    at += 1 + fraction;
    mantissaDigits += fraction;
  }
  if (mantissaDigits == 0) return 0;
  if (at < text.size() && IsExponentLetter(text[at])) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && IsSign(text[exponent])) ++exponent;
    std::size_t exponentDigits = CountDigits(text, exponent);
    if (exponentDigits > 0) at = exponent + exponentDigits;
  }
  return at;
}

Real DecimalValue(std::string_view digits) {
  // A bounded, terminated copy; 'D' exponents are spelt 'E' for strtold. The copy never
  // holds "inf", "nan" or "0x": the caller has checked the notation.
  std::string copy(digits);
  for (char& c : copy) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return strtold_l(copy.c_str(), nullptr, CLocale());
}

}  // namespace dipole::platform

#include "test_names.h"

#include <cstdio>

namespace dipole::testing {

std::string CaseName(std::size_t index, std::string_view text) {
  constexpr std::size_t kLongest = 48;
  std::string name = "Case" + std::to_string(index);
  if (!text.empty()) name += '_';
  for (char c : text) {
    if (name.size() >= kLongest) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    } else if (c == '.') {
      name += 'p';
    } else if (c == '-') {
      name += 'm';
    } else if (c == '+') {
      name += "plus";
    } else if (c == ' ' || c == ',' || c == '_') {
      if (name.back() != '_') name += '_';
    } else {
      static const char kHex[] = "0123456789abcdef";
      const auto u = static_cast<unsigned char>(c);
      name += 'x';
      name += kHex[u >> 4];
      name += kHex[u & 15];
    }
  }
  return name;
}

std::string NumberName(Real value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10Lg", value);
  return text;
}

}  // namespace dipole::testing

#include "app/number_format.h"

#include <cstdio>

namespace dipole::app {

std::string FormatReal(Real value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
  return buffer;
}

}  // namespace dipole::app

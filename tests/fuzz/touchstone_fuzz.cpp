// The Touchstone reader over arbitrary text. A refusal must be the one typed error, naming
// its line when it has one; a file read must be what the rest of the program relies on
// (finite, ascending, a positive reference) and must survive the writer and the reader
// again unchanged. Anything else escaping, or any sanitizer report, is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interchange/touchstone.h"
#include "scratch_dir.h"

namespace {

using dipole::fuzzing::Violated;
using dipole::interchange::OnePort;

bool Finite(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

void Check(const OnePort& read) {
  if (read.points.empty()) Violated("a file read has data");
  if (!(read.referenceOhms > 0) || !std::isfinite(read.referenceOhms)) {
    Violated("a file read has a positive finite reference");
  }
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    const auto& point = read.points[i];
    if (!std::isfinite(point.frequencyHz) || point.frequencyHz < 0 || !Finite(point.reflection)) {
      Violated("a file read has finite values and no negative frequency");
    }
    if (i > 0 && !(point.frequencyHz > read.points[i - 1].frequencyHz)) {
      Violated("a file read has ascending frequencies");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  OnePort read;
  try {
    read = dipole::interchange::ReadTouchstone(text);
  } catch (const dipole::interchange::TouchstoneError& error) {
    const std::string message = error.what();
    if (error.line() < 0) Violated("a refusal's line is not negative");
    if (error.line() > 0 && message.rfind("line " + std::to_string(error.line()) + ": ", 0) != 0) {
      Violated("a refusal of one line starts with its number");
    }
    return 0;
  }
  Check(read);

  std::string written;
  try {
    written = dipole::interchange::WriteTouchstone(read, {});
  } catch (const std::invalid_argument&) {
    // Only frequencies closer than their printing in MHz can tell apart (or beyond the
    // double range once in MHz) are refused; the reader accepted them in another unit.
    return 0;
  }
  OnePort again;
  try {
    again = dipole::interchange::ReadTouchstone(written);
  } catch (const dipole::interchange::TouchstoneError&) {
    Violated("what the writer writes, the reader reads");
  }
  if (again.referenceOhms != read.referenceOhms || again.points.size() != read.points.size()) {
    Violated("the round trip keeps the reference and the count");
  }
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    if (again.points[i].reflection != read.points[i].reflection) {
      Violated("the round trip keeps each reflection exactly");
    }
    const double f = read.points[i].frequencyHz, g = again.points[i].frequencyHz;
    // (plus the spacing of subnormal MHz, where a frequency of 1e-310 Hz lives)
    if (std::abs(f - g) > 4e-16 * f + 1e-300) Violated("the round trip keeps each frequency");
  }
  return 0;
}

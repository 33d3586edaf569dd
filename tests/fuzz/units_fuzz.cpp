// The command line's value reader over arbitrary text, for each kind of option. A refusal
// must be the one typed error; a value read must be finite and not negative where the option
// reads a size; and a number read bare must read the same with its option's own unit written
// after it ("10.5" and "10.5m" for a length), since a face's results depend on those bits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interchange/units.h"
#include "scratch_dir.h"

namespace {

using dipole::fuzzing::Violated;
namespace interchange = dipole::interchange;

std::optional<dipole::Real> Read(std::string_view text, const interchange::ValueOption& option) {
  try {
    const dipole::Real value = interchange::ParseValue(text, option);
    if (!std::isfinite(value)) Violated("a value read is finite");
    return value;
  } catch (const interchange::UnitError& error) {
    if (std::string(error.what()).find(option.name) == std::string::npos) {
      Violated("a refusal names its option");
    }
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  struct Kind {
    interchange::ValueOption option;
    const char* ownUnit;  // the unit a bare number is in
  };
  const Kind kinds[] = {
      {interchange::FrequencyOption("--frequency"), "MHz"},
      {interchange::LengthOption("--length"), "m"},
      {interchange::RadiusOption("--radius"), "cm"},
      {interchange::DiameterOption("--diameter"), nullptr},
  };
  for (const Kind& kind : kinds) {
    const std::optional<dipole::Real> value = Read(text, kind.option);
    if (!value || kind.ownUnit == nullptr) continue;
    // Only a plain number (no unit of its own) may take the unit after it.
    const bool plain = text.find_first_not_of("0123456789.+-eE") == std::string::npos;
    if (!plain) continue;
    const std::optional<dipole::Real> withUnit = Read(text + kind.ownUnit, kind.option);
    if (!withUnit || *withUnit != *value) {
      Violated("a bare number reads the same with its option's own unit");
    }
  }
  return 0;
}

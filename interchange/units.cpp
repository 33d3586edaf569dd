#include "interchange/units.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace dipole::interchange {
namespace {

// A unit as a decimal multiple of its quantity's SI unit: multiplier x 10^exponent.
struct UnitInfo {
  Unit unit;
  Quantity quantity;
  int multiplier;
  int exponent;
  const char* symbol;  // for messages
};

constexpr UnitInfo kUnits[] = {
    {Unit::kMetre, Quantity::kLength, 1, 0, "m"},
    {Unit::kCentimetre, Quantity::kLength, 1, -2, "cm"},
    {Unit::kMillimetre, Quantity::kLength, 1, -3, "mm"},
    {Unit::kFoot, Quantity::kLength, 3048, -4, "ft"},
    {Unit::kInch, Quantity::kLength, 254, -4, "in"},
    {Unit::kHertz, Quantity::kFrequency, 1, 0, "Hz"},
    {Unit::kKilohertz, Quantity::kFrequency, 1, 3, "kHz"},
    {Unit::kMegahertz, Quantity::kFrequency, 1, 6, "MHz"},
    {Unit::kGigahertz, Quantity::kFrequency, 1, 9, "GHz"},
};

// Spellings, lower case; the symbols and the words people type.
constexpr std::pair<const char*, Unit> kSpellings[] = {
    {"m", Unit::kMetre},       {"metre", Unit::kMetre},   {"metres", Unit::kMetre},
    {"meter", Unit::kMetre},   {"meters", Unit::kMetre},  {"cm", Unit::kCentimetre},
    {"mm", Unit::kMillimetre}, {"ft", Unit::kFoot},       {"foot", Unit::kFoot},
    {"feet", Unit::kFoot},     {"in", Unit::kInch},       {"inch", Unit::kInch},
    {"inches", Unit::kInch},   {"hz", Unit::kHertz},      {"khz", Unit::kKilohertz},
    {"mhz", Unit::kMegahertz}, {"ghz", Unit::kGigahertz},
};

const UnitInfo& Info(Unit unit) {
  for (const UnitInfo& info : kUnits) {
    if (info.unit == unit) return info;
  }
  throw std::logic_error("unit missing from the table");
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* QuantityName(Quantity quantity) {
  return quantity == Quantity::kLength ? "a length" : "a frequency";
}

// A decimal number split into sign, digits and a power of ten: value = digits x 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

// The longest number at the start of `text` (sign, digits, point, exponent): its length,
// 0 when there is none.
std::size_t ScanNumber(std::string_view text, Decimal& out) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  bool anyDigit = false;
  long fractionDigits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    out.digits += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      out.digits += text[i++];
      ++fractionDigits;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;
  out.exponent = -fractionDigits;
  // An exponent only when digits follow the e (so "1em" is 1 and the unit "em").
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      long value = 0;
      while (j < text.size() && IsDigit(text[j])) {
        // Saturate: beyond a million the value is 0 or infinite anyway.
        if (value < 1000000) value = value * 10 + (text[j] - '0');
        ++j;
      }
      out.exponent += negative ? -value : value;
      i = j;
    }
  }
  return i;
}

// digits x factor, in decimal.
std::string MultiplyDigits(const std::string& digits, int factor) {
  std::string out(digits.size() + 10, '0');
  long carry = 0;
  std::size_t at = out.size();
  for (std::size_t k = digits.size(); k-- > 0;) {
    long product = static_cast<long>(digits[k] - '0') * factor + carry;
    out[--at] = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  while (carry > 0) {
    out[--at] = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  return out.substr(at);
}

// The one rounding: the decimal value converted by strtold, as a typed number would be.
Real ToReal(const Decimal& value) {
  std::string text =
      (value.negative ? "-" : "") + value.digits + "e" + std::to_string(value.exponent);
  return std::strtold(text.c_str(), nullptr);
}

Real Finite(Real value, std::string_view text, const ValueOption& option) {
  if (!std::isfinite(value)) {
    throw UnitError(option.name + ": '" + std::string(text) + "' is too large");
  }
  return value;
}

std::string TakesWhat(const ValueOption& option) {
  std::string what =
      std::string(QuantityName(option.quantity)) + " (" + UnitList(option.quantity) + ")";
  if (option.wireGauge) what += " or a wire gauge (12awg)";
  return what;
}

// A gauge's radius (or the gauge's diameter halved, for a diameter option) in resultUnit.
Real GaugeRadius(int gauge, const ValueOption& option) {
  Real radius = AwgDiameterMillimetres(gauge) / 2;
  // From mm (10^-3 m) to the result unit, a power of ten.
  for (int k = Info(option.resultUnit).exponent; k < -3; ++k) radius *= 10;
  for (int k = Info(option.resultUnit).exponent; k > -3; --k) radius /= 10;
  return radius;
}

}  // namespace

ValueOption FrequencyOption(std::string name) {
  return {std::move(name), Quantity::kFrequency, Unit::kMegahertz};
}

ValueOption LengthOption(std::string name) {
  return {std::move(name), Quantity::kLength, Unit::kMetre};
}

ValueOption RadiusOption(std::string name) {
  ValueOption option{std::move(name), Quantity::kLength, Unit::kCentimetre};
  option.wireGauge = true;
  return option;
}

ValueOption DiameterOption(std::string name) {
  ValueOption option{std::move(name), Quantity::kLength, Unit::kCentimetre};
  option.wireGauge = true;
  option.diameter = true;
  option.bareNumber = false;
  return option;
}

std::string UnitList(Quantity quantity) {
  std::string list;
  for (const UnitInfo& info : kUnits) {
    if (info.quantity != quantity) continue;
    if (!list.empty()) list += ", ";
    list += info.symbol;
  }
  return list;
}

Real AwgDiameterMillimetres(int gauge) {
  if (gauge < kThickestGauge || gauge > kThinnestGauge) {
    throw std::out_of_range("wire gauge outside 0000..40");
  }
  return 0.127L * std::pow(92.0L, static_cast<Real>(36 - gauge) / 39);
}

std::optional<int> ParseGauge(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // "n/0" is n zeros.
  if (text.size() == 3 && text[1] == '/' && text[2] == '0' && text[0] >= '1' && text[0] <= '4') {
    return 1 - (text[0] - '0');
  }
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
  }
  if (text.size() > 1 && text[0] == '0') {
    for (char c : text) {
      if (c != '0') return std::nullopt;  // "012" is no gauge
    }
    if (text.size() > 4) return std::nullopt;
    return 1 - static_cast<int>(text.size());
  }
  if (text.size() > 2) return std::nullopt;
  const int gauge = std::stoi(std::string(text));
  if (gauge > kThinnestGauge) return std::nullopt;
  return gauge;
}

Real ParseValue(std::string_view text, const ValueOption& option) {
  if (text.empty()) throw UnitError(option.name + " needs a value");
  const std::string lower = Lower(text);

  // A wire gauge: a whole number or n/0, then "awg".
  if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, "awg") == 0) {
    if (!option.wireGauge) {
      throw UnitError(option.name + " takes " + TakesWhat(option) + ", not a wire gauge ('" +
                      std::string(text) + "')");
    }
    std::string_view gaugeText = text.substr(0, text.size() - 3);
    while (!gaugeText.empty() && gaugeText.back() == ' ') gaugeText.remove_suffix(1);
    const std::optional<int> gauge = ParseGauge(gaugeText);
    if (!gauge) {
      throw UnitError(option.name + ": '" + std::string(gaugeText) +
                      "' is not a wire gauge from 0000 (4/0) to 40");
    }
    return GaugeRadius(*gauge, option);
  }

  Decimal number;
  const std::size_t length = ScanNumber(text, number);
  if (length == 0) {
    throw UnitError(option.name + " needs a number, got '" + std::string(text) + "'");
  }
  std::size_t unitStart = length;
  if (unitStart < text.size() && text[unitStart] == ' ') ++unitStart;  // "33 ft" in quotes
  const std::string unitText = lower.substr(unitStart);
  const UnitInfo& result = Info(option.resultUnit);
  if (result.multiplier != 1) throw std::logic_error("a result unit must be a power of ten");

  if (unitText.empty()) {
    if (length != text.size()) {
      throw UnitError(option.name + " needs a number, got '" + std::string(text) + "'");
    }
    if (!option.bareNumber) {
      throw UnitError(option.name + " needs a unit: " + TakesWhat(option));
    }
    // Exactly the conversion of the plain number parser.
    const std::string plain(text);
    Real value = std::strtold(plain.c_str(), nullptr);
    if (option.diameter) value /= 2;
    return Finite(value, text, option);
  }

  const UnitInfo* unit = nullptr;
  for (const auto& [spelling, which] : kSpellings) {
    if (unitText == spelling) unit = &Info(which);
  }
  if (unit == nullptr) {
    throw UnitError(option.name + ": unknown unit '" + std::string(text.substr(unitStart)) +
                    "' in '" + std::string(text) + "'; it takes " + TakesWhat(option));
  }
  if (unit->quantity != option.quantity) {
    std::string message = option.name + " takes " + TakesWhat(option) + ", not " +
                          QuantityName(unit->quantity) + " ('" + std::string(text) + "')";
    if (unit->unit == Unit::kMetre) message += "; m is the metre";
    throw UnitError(message);
  }
  if (unit->multiplier != 1) number.digits = MultiplyDigits(number.digits, unit->multiplier);
  number.exponent += unit->exponent - result.exponent;
  Real value = ToReal(number);
  if (option.diameter) value /= 2;
  return Finite(value, text, option);
}

}  // namespace dipole::interchange

#include "font/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "font/decimal_mantissa.h"
#include "font/extended_bits.h"
#include "platform/rounding.h"
#include "platform/runtime_error.h"

namespace dipole::font {

namespace {

constexpr int kMaxDigits = 18;
constexpr int kMaxDecimals = 18;

[[noreturn]] void ThrowIllegalCall() {
  throw RunTimeError(RunTimeError::kIllegalFunctionCall, "Illegal function call");
}

// 10^decimals, exact: 5^18 fits in the 64-bit mantissa.
Real PowerOfTen(int decimals) {
  uint64_t power = 1;
  for (int i = 0; i < decimals; ++i) power *= 10;
  return static_cast<Real>(power);
}

// d1 ... dN of an 18-digit mantissa, rounded by the single digit d(N+1); a carry out of
// d1 gives 1 followed by zeros and one more digit in front of the point.
void RoundToDigits(const DecimalMantissa& mantissa, int digits, std::array<uint8_t, 18>& kept,
                   int& pointPosition) {
  kept = mantissa.digits;
  for (int i = digits; i < kMaxDigits; ++i) kept[i] = 0;
  if (digits < kMaxDigits && mantissa.digits[digits] >= 5) {
    int i = digits - 1;
    for (; i >= 0 && kept[i] == 9; --i) kept[i] = 0;
    if (i >= 0) {
      ++kept[i];
    } else {
      kept[0] = 1;
      ++pointPosition;
    }
  }
}

void AppendDigits(std::string& text, const std::array<uint8_t, 18>& digits, int from, int to) {
  for (int i = from; i < to; ++i) text += static_cast<char>('0' + digits[i]);
}

}  // namespace

std::string NumberText(Real value, int digits) {
  if (digits < 1 || digits > kMaxDigits) ThrowIllegalCall();
  ExtendedFields parts;
  if (!DecodeFinite(value, parts)) throw RunTimeError(RunTimeError::kOverflow, "Overflow");
  if (parts.mantissa == 0) return " 0";  // a negative zero too

  std::string text(1, parts.negative ? '-' : ' ');
  DecimalMantissa mantissa = EighteenDigits(parts.mantissa, parts.exponent);
  int pointPosition = mantissa.exponent + 1;  // D: digits in front of the point
  std::array<uint8_t, 18> kept;
  RoundToDigits(mantissa, digits, kept, pointPosition);
  int count = digits;  // p, after the trailing zeros are dropped
  while (count > 1 && kept[count - 1] == 0) --count;

  const int d = pointPosition;
  if (d >= count && d <= digits) {
    AppendDigits(text, kept, 0, count);
    text.append(d - count, '0');
  } else if (d > 0 && d < count) {
    AppendDigits(text, kept, 0, d);
    text += '.';
    AppendDigits(text, kept, d, count);
  } else if (d <= 0 && count - d <= digits) {
    text += '.';
    text.append(-d, '0');
    AppendDigits(text, kept, 0, count);
  } else {
    AppendDigits(text, kept, 0, 1);
    if (count > 1) {
      text += '.';
      AppendDigits(text, kept, 1, count);
    }
    text += d > digits ? "E+" : "E-";
    text += std::to_string(d > digits ? d - 1 : 1 - d);
  }
  return text;
}

Real RoundTo(Real value, int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals) ThrowIllegalCall();
  // Infinities, NaNs and invalid encodings are left for NumberText to refuse when shown.
  ExtendedFields parts;
  if (!DecodeFinite(value, parts)) return value;
  Real scale = PowerOfTen(decimals);
  Real scaled = value * scale;
  // Past the range the value is a whole number already; keep it rather than turn a
  // finite value into an infinity.
  if (!std::isfinite(scaled)) return value;
  return RoundHalfEven(scaled) / scale;
}

}  // namespace dipole::font

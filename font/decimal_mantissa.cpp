// The exact value is a big integer B in base 10^9 times a power of ten: m * 2^k for k >= 0,
// m * 5^-k * 10^k for k < 0. Far from 1 that integer has thousands of digits, so it is
// first carried to a few dozen leading digits as a lower and an upper bound; rounding is
// monotone, so when both bounds round alike that is the answer. Otherwise (a tie or a near
// tie) the full integer decides.
#include "font/decimal_mantissa.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace dipole::font {

namespace {

constexpr uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr int kDigits = 18;
constexpr std::size_t kExact = static_cast<std::size_t>(-1);

// Little-endian limbs, each below 10^9, times 10^shift.
struct BigDecimal {
  std::vector<uint32_t> limbs;
  int shift = 0;
};

void MultiplySmall(std::vector<uint32_t>& limbs, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs) {
    uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

// Keeps the top `keep` limbs; an upper bound adds one unit of the last kept limb for a
// non-zero remainder.
void Truncate(BigDecimal& number, std::size_t keep, bool upper) {
  if (number.limbs.size() <= keep) return;
  std::size_t drop = number.limbs.size() - keep;
  bool remainder = false;
  for (std::size_t i = 0; i < drop; ++i) remainder = remainder || number.limbs[i] != 0;
  number.limbs.erase(number.limbs.begin(), number.limbs.begin() + drop);
  number.shift += static_cast<int>(drop) * kLimbDigits;
  if (!upper || !remainder) return;
  for (uint32_t& limb : number.limbs) {
    if (++limb < kLimbBase) return;
    limb = 0;
  }
  number.limbs.push_back(1);
}

// factor^count, in chunks with factor^chunk below 2^32 so a limb times it fits 64 bits.
void MultiplyPower(BigDecimal& number, uint32_t factor, int chunk, int count, std::size_t keep,
                   bool upper) {
  uint32_t chunkPower = 1;
  for (int i = 0; i < chunk; ++i) chunkPower *= factor;
  for (; count >= chunk; count -= chunk) {
    MultiplySmall(number.limbs, chunkPower);
    Truncate(number, keep, upper);
  }
  uint32_t rest = 1;
  for (; count > 0; --count) rest *= factor;
  MultiplySmall(number.limbs, rest);
  Truncate(number, keep, upper);
}

// a * b. A column term stays below 10^18, so the sums fit 64 bits.
std::vector<uint32_t> Product(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<uint32_t> product(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      uint64_t sum = product[i + j] + uint64_t{a[i]} * b[j] + carry;
      product[i + j] = static_cast<uint32_t>(sum % kLimbBase);
      carry = sum / kLimbBase;
    }
    product[i + b.size()] = static_cast<uint32_t>(carry);
  }
  while (product.size() > 1 && product.back() == 0) product.pop_back();
  return product;
}

// factor^count as a bound of `keep` limbs, by repeated squaring: a few dozen products of
// short numbers, where one chunk at a time takes count/chunk passes (over a thousand near
// the ends of the range, which a graph of thousands of scale numbers pays for each one).
// Truncating every product the same way keeps a lower bound below and an upper one above.
BigDecimal PowerBound(uint32_t factor, int count, std::size_t keep, bool upper) {
  BigDecimal power{{1}, 0};
  BigDecimal square{{factor}, 0};
  for (;;) {
    if (count % 2 == 1) {
      power.limbs = Product(power.limbs, square.limbs);
      power.shift += square.shift;
      Truncate(power, keep, upper);
    }
    count /= 2;
    if (count == 0) return power;
    square.limbs = Product(square.limbs, square.limbs);
    square.shift *= 2;
    Truncate(square, keep, upper);
  }
}

BigDecimal Scaled(uint64_t mantissa, int binaryExponent, std::size_t keep, bool upper) {
  BigDecimal number;
  for (uint64_t rest = mantissa; rest != 0; rest /= kLimbBase) {
    number.limbs.push_back(static_cast<uint32_t>(rest % kLimbBase));
  }
  // Near 1 a few chunks multiplied in place cost less than the products of squaring.
  constexpr int kSquaringFrom = 256;
  if (keep != kExact && (binaryExponent >= kSquaringFrom || binaryExponent <= -kSquaringFrom)) {
    BigDecimal power = binaryExponent >= 0 ? PowerBound(2, binaryExponent, keep, upper)
                                           : PowerBound(5, -binaryExponent, keep, upper);
    number.limbs = Product(number.limbs, power.limbs);
    number.shift = power.shift + (binaryExponent < 0 ? binaryExponent : 0);
    Truncate(number, keep, upper);
    return number;
  }
  if (binaryExponent >= 0) {
    MultiplyPower(number, 2, 29, binaryExponent, keep, upper);
  } else {
    number.shift = binaryExponent;
    MultiplyPower(number, 5, 13, -binaryExponent, keep, upper);
  }
  return number;
}

std::string DecimalString(const std::vector<uint32_t>& limbs) {
  std::string text = std::to_string(limbs.back());
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    std::string part = std::to_string(*limb);
    text.append(kLimbDigits - part.size(), '0');
    text += part;
  }
  return text;
}

// The 18-digit rounding of the exact value of `number`, nearest with ties to even.
DecimalMantissa RoundedDigits(const BigDecimal& number) {
  std::string text = DecimalString(number.limbs);
  int length = static_cast<int>(text.size());
  DecimalMantissa result;
  result.exponent = length - 1 + number.shift;
  for (int i = 0; i < kDigits; ++i) {
    result.digits[i] = i < length ? static_cast<uint8_t>(text[i] - '0') : 0;
  }
  if (length <= kDigits) return result;

  int next = text[kDigits] - '0';
  bool beyondHalf = text.find_first_not_of('0', kDigits + 1) != std::string::npos;
  bool roundUp = next > 5 || (next == 5 && (beyondHalf || result.digits[kDigits - 1] % 2 == 1));
  if (!roundUp) return result;
  int i = kDigits - 1;
  for (; i >= 0 && result.digits[i] == 9; --i) result.digits[i] = 0;
  if (i >= 0) {
    ++result.digits[i];
  } else {
    result.digits[0] = 1;  // 10^18 becomes 10^17 with the exponent one higher
    ++result.exponent;
  }
  return result;
}

bool SameDigits(const DecimalMantissa& a, const DecimalMantissa& b) {
  return a.digits == b.digits && a.exponent == b.exponent;
}

}  // namespace

DecimalMantissa EighteenDigits(uint64_t mantissa, int binaryExponent, int boundLimbs) {
  // An odd mantissa leaves fewer factors to multiply in.
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  // The default 108 digits leave the bounds apart only within about 10^-90 of a tie. A
  // first try with 36 digits, at a small part of the cost, already settles all but the
  // values within about 10^-22 of a tie (a few in a million, and ties needing more digits).
  std::size_t keep = static_cast<std::size_t>(boundLimbs < 1 ? 1 : boundLimbs);
  for (std::size_t limbs : {std::min<std::size_t>(keep, 4), keep}) {
    DecimalMantissa lower = RoundedDigits(Scaled(mantissa, binaryExponent, limbs, false));
    DecimalMantissa upper = RoundedDigits(Scaled(mantissa, binaryExponent, limbs, true));
    if (SameDigits(lower, upper)) return lower;
  }
  return RoundedDigits(Scaled(mantissa, binaryExponent, kExact, false));
}

}  // namespace dipole::font

#include "font/extended_bits.h"

#include <cstring>

namespace dipole::font {

namespace {
constexpr int kExponentBias = 16383;
constexpr int kFractionBits = 63;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
}  // namespace

bool DecodeFinite(Real value, ExtendedFields& parts) {
  // Bytes 0-7 hold the mantissa with its explicit integer bit, bytes 8-9 sign and exponent;
  // the rest of the object is padding.
  uint64_t mantissa = 0;
  uint16_t signExponent = 0;
  std::memcpy(&mantissa, &value, sizeof mantissa);
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof signExponent);
  int biased = signExponent & 0x7FFF;
  if (biased == 0x7FFF) return false;
  // A zero exponent field means 2^-16382 whatever the integer bit says, so a
  // pseudo-denormal is read as the value the FPU gives it.
  if (biased == 0) {
    biased = 1;
  } else if ((mantissa & kIntegerBit) == 0) {
    return false;  // unnormal or pseudo-zero: the FPU takes it for an invalid operand
  }
  parts.negative = (signExponent & 0x8000) != 0;
  parts.mantissa = mantissa;
  parts.exponent = biased - kExponentBias - kFractionBits;
  return true;
}

}  // namespace dipole::font

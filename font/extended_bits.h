// The fields of an 80-bit x87 extended real, read from its bytes, so that every bit
// pattern (including the encodings the FPU rejects) can be judged without arithmetic.
#pragma once

#include <cstdint>

#include "platform/real.h"

namespace dipole::font {

// A finite value as sign and mantissa * 2^exponent (mantissa 0 for a zero).
struct ExtendedFields {
  bool negative = false;
  uint64_t mantissa = 0;
  int exponent = 0;
};

// True with `parts` filled for zeros, subnormals, pseudo-denormals and normals; false for
// infinities, NaNs and the invalid encodings (unnormals, pseudo-infinities, pseudo-NaNs).
bool DecodeFinite(Real value, ExtendedFields& parts);

}  // namespace dipole::font

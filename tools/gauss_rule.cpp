// Prints the non-negative half of the n-point Gauss-Legendre rule on [-1, 1] (default n = 32)
// as "x,w" lines, largest abscissa first, 25 significant digits each. The nodes are found by
// Newton's method on the Legendre polynomial in quadruple precision (__float128 arithmetic
// only, no libquadmath), so every printed digit of an 80-bit value is sound.
//
// usage: gauss_rule [n]     (n even, 2..1000)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Quad = __float128;

Quad Abs(Quad x) {
  return x < 0 ? -x : x;
}

// P_n(x) and its derivative by the three-term recurrence.
void Legendre(int n, Quad x, Quad& p, Quad& dp) {
  Quad p0 = 1;
  Quad p1 = x;
  for (int k = 2; k <= n; ++k) {
    Quad p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
    p0 = p1;
    p1 = p2;
  }
  p = p1;
  dp = n * (x * p1 - p0) / (x * x - 1);
}

// Decimal text of 0 <= v < 10 with `digits` significant digits, rounded to nearest, in
// positional form, built digit by digit in quadruple precision.
std::string Decimal(Quad v, int digits) {
  if (v == 0) return "0";
  int exponent = 0;
  while (v < 1) {
    v *= 10;
    --exponent;
  }
  while (v >= 10) {
    v /= 10;
    ++exponent;
  }
  std::string d;
  for (int i = 0; i <= digits; ++i) {  // one guard digit for the rounding
    int digit = static_cast<int>(v);
    d.push_back(static_cast<char>('0' + digit));
    v = (v - digit) * 10;
  }
  bool up = d.back() >= '5';
  d.pop_back();
  for (int i = digits - 1; up && i >= 0; --i) {
    if (d[i] == '9') {
      d[i] = '0';
    } else {
      ++d[i];
      up = false;
    }
  }
  if (up) {  // 9.99... rounded up to 10
    d.insert(d.begin(), '1');
    d.pop_back();
    ++exponent;
  }
  // Plain positional text, which every number reader accepts.
  if (exponent >= 0) return d.substr(0, exponent + 1) + "." + d.substr(exponent + 1);
  return "0." + std::string(-exponent - 1, '0') + d;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 32;
  if (argc > 1) {
    char* end = nullptr;
    long value = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || value < 2 || value > 1000 || value % 2 != 0) {
      std::fprintf(stderr, "usage: gauss_rule [n]   (n even, 2..1000)\n");
      return 2;
    }
    n = static_cast<int>(value);
  }
  const long double pi = std::acos(-1.0L);  // only the starting values use it
  constexpr int kDigits = 25;
  for (int i = 1; i <= n / 2; ++i) {
    // Tricomi's estimate of the i-th largest root, then Newton to full quadruple precision.
    Quad x = std::cos(pi * (i - 0.25L) / (n + 0.5L));
    Quad p = 0;
    Quad dp = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      Legendre(n, x, p, dp);
      Quad step = p / dp;
      x -= step;
      if (Abs(step) <= Abs(x) * Quad(1e-33)) break;
    }
    Legendre(n, x, p, dp);
    Quad w = 2 / ((1 - x * x) * dp * dp);
    std::printf("%s,%s\n", Decimal(x, kDigits).c_str(), Decimal(w, kDigits).c_str());
  }
  return 0;
}

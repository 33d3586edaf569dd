#include "ground/bessel.h"

#include <math.h>  // j0 (POSIX), to fit the series once

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace ground {
namespace {

constexpr double kPi = std::numbers::pi;

// Below 25 a Chebyshev series of degree
// 15 on each unit interval, fitted once to the library's j0 at its Chebyshev nodes (the
// truncation error, below (1/2)^16 / 16! ~ 1e-18 since |J0^(n)| <= 1, leaves the fit's
// rounding); beyond 25 Hankel's asymptotic expansion (Abramowitz & Stegun 9.2.5, 9.2.9-10),
// P to x^-10 and Q to x^-9, whose first omitted term is below 2.5e-13 / sqrt(x). Both are
// checked against j0 in tests/ground.
class ChebyshevAndHankel {
 public:
  static constexpr int kIntervals = 25;
  static constexpr int kTerms = 16;

  ChebyshevAndHankel() {
    std::array<double, kTerms> v{};
    for (int i = 0; i < kIntervals; ++i) {
      for (int n = 0; n < kTerms; ++n) {
        const double t = std::cos(kPi * (n + 0.5) / kTerms);
        v[static_cast<std::size_t>(n)] = ::j0(i + 0.5 * (t + 1.0));
      }
      for (int j = 0; j < kTerms; ++j) {
        double c = 0.0;
        for (int n = 0; n < kTerms; ++n) {
          c += v[static_cast<std::size_t>(n)] * std::cos(kPi * j * (n + 0.5) / kTerms);
        }
        c_[static_cast<std::size_t>(i * kTerms + j)] = (j == 0 ? 1.0 : 2.0) * c / kTerms;
      }
    }
  }

  double operator()(double x) const {
    if (x < kIntervals) {
      const int i = static_cast<int>(x);
      const double t = 2.0 * (x - i) - 1.0;
      const double* c = &c_[static_cast<std::size_t>(i * kTerms)];
      double b1 = 0.0, b2 = 0.0;
      for (int j = kTerms - 1; j >= 1; --j) {
        const double b = 2.0 * t * b1 - b2 + c[j];
        b2 = b1;
        b1 = b;
      }
      return t * b1 - b2 + c[0];
    }
    const double y = 1.0 / (x * x);
    const double p =
        1.0 + y * (-9.0 / 128 +
                   y * (3675.0 / 32768 +
                        y * (-2401245.0 / 4194304 + y * (13043905875.0 / 2147483648 +
                                                         y * (-30241281245175.0 / 274877906944)))));
    const double q =
        (-1.0 / 8 +
         y * (75.0 / 1024 + y * (-59535.0 / 262144 + y * (57972915.0 / 33554432 +
                                                          y * (-418854310875.0 / 17179869184))))) /
        x;
    const double s = std::sin(x);
    const double c = std::cos(x);
    // sqrt 2 times cos(x - pi/4) and sin(x - pi/4)
    return (p * (c + s) - q * (s - c)) / std::sqrt(kPi * x);
  }

 private:
  std::array<double, kIntervals * kTerms> c_{};
};

}  // namespace

double BesselJ0(double x) {
  static const ChebyshevAndHankel j0;
  return j0(x);
}

}  // namespace ground

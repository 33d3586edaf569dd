// SolveHeightSweep: one frequency, many heights. The free-space part of the Toeplitz row
// does not depend on the height, so it is filled once; per height only the reflected part is
// integrated (its kernel is smooth on the scale 2h, so plain Gauss rules serve, graded
// toward the peak only where 2h is shorter than a segment) from that height's Sommerfeld
// table, and the far elements share one set of kernel values.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ground/sommerfeld.h"
#include "thinwire/galerkin.h"
#include "thinwire/row_solve.h"
#include "thinwire/thinwire.h"

namespace thinwire {

namespace {

using Complex = std::complex<double>;
using namespace std::complex_literals;

constexpr int kOrder = 8;

// Gauss-Legendre on [0, 1], nodes by Newton's iteration on P_n.
struct Rule {
  double node[kOrder];
  double weight[kOrder];
};

Rule MakeRule() {
  Rule g{};
  for (int i = 0; i < kOrder; ++i) {
    double x = std::cos(std::numbers::pi * (i + 0.75) / (kOrder + 0.5));
    double dp = 0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int j = 2; j <= kOrder; ++j) {
        const double p2 = ((2 * j - 1) * x * p1 - (j - 1) * p0) / j;
        p0 = p1;
        p1 = p2;
      }
      dp = kOrder * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::abs(dx) < 1e-16) break;
    }
    g.node[i] = 0.5 * (1 - x);
    g.weight[i] = 1.0 / ((1 - x * x) * dp * dp);
  }
  return g;
}

const Rule& Gauss() {
  static const Rule g = MakeRule();
  return g;
}

// The reflected part of Z(q), Int C_f Kf^r + C_f' Kd^r over sigma in [-2d, 2d], for every q
// of one segment count; the basis correlations at the far nodes are computed once.
class ReflectedRow {
 public:
  ReflectedRow(const Problem& p, int segments)
      : k_(2 * std::numbers::pi * p.frequencyHz / kSpeedOfLight),
        d_(p.lengthM / segments),
        a2_(2 * p.radiusM * p.radiusM),
        size_(static_cast<std::size_t>(segments - 1)),
        vectorFactor_(1i * (2 * std::numbers::pi * p.frequencyHz) * kMu0 / (4 * std::numbers::pi)),
        scalarFactor_(
            1.0 / (1i * (2 * std::numbers::pi * p.frequencyHz) * kEps0 * (4 * std::numbers::pi))) {
    const Rule& g = Gauss();
    for (int j = -2; j < 2; ++j) {
      for (int i = 0; i < kOrder; ++i) {
        const double sigma = (j + g.node[i]) * d_;
        const std::size_t n = Index(j, i);
        farF_[n] = d_ * g.weight[i] * BasisCorrelation(k_, d_, sigma);
        farD_[n] = d_ * g.weight[i] * DerivativeCorrelation(k_, d_, sigma);
      }
    }
  }

  // The row for the wire at height h with its reflected kernels tabulated in `table`.
  std::vector<Complex> Fill(const ground::SommerfeldTable& table, double h) const {
    std::vector<Complex> row(size_, 0.0);
    const Rule& g = Gauss();
    // Near elements (q < 3): the kernel's peak, at sigma = q d, is a panel edge; panels
    // touching it are split geometrically from it, the first as wide as 2h.
    for (std::size_t q = 0; q < std::min<std::size_t>(size_, 3); ++q) {
      const double peak = static_cast<double>(q) * d_;
      Complex sum = 0;
      for (int j = -2; j < 2; ++j) {
        const double lo = j * d_, hi = (j + 1) * d_;
        const auto panel = [&](double a, double b) {
          for (int i = 0; i < kOrder; ++i) {
            const double sigma = a + (b - a) * g.node[i];
            sum += (b - a) * g.weight[i] * Term(table, sigma, std::abs(sigma - peak));
          }
        };
        const bool fromLo = std::abs(lo - peak) < 1e-9 * d_;
        const bool fromHi = std::abs(hi - peak) < 1e-9 * d_;
        if (!fromLo && !fromHi) {
          panel(lo, hi);
          continue;
        }
        double t = std::min(d_, 2 * h);
        double prev = 0;
        while (prev < d_) {
          const double next = (d_ - t < 0.25 * t) ? d_ : t;
          if (fromLo) {
            panel(lo + prev, lo + next);
          } else {
            panel(hi - next, hi - prev);
          }
          prev = next;
          t = 2 * next;
        }
      }
      row[q] = sum;
    }
    if (size_ <= 3) return row;
    // Far elements: sigma - q d = (g_i - m) d with m = q - j in [2, N], so the kernel values
    // K[m][i] at tau = (m - g_i) d serve four elements each.
    const std::size_t mMax = size_ + 1;  // q <= N - 2, j >= -2
    std::vector<Complex> kv((mMax + 1) * kOrder), ks((mMax + 1) * kOrder);
    for (std::size_t m = 2; m <= mMax; ++m) {
      for (int i = 0; i < kOrder; ++i) {
        const double tau = (static_cast<double>(m) - g.node[i]) * d_;
        const ground::ReflectedPotentials r = table.At(std::sqrt(tau * tau + a2_));
        kv[m * kOrder + static_cast<std::size_t>(i)] = vectorFactor_ * r.vector;
        ks[m * kOrder + static_cast<std::size_t>(i)] = scalarFactor_ * r.scalar;
      }
    }
    for (std::size_t q = 3; q < size_; ++q) {
      Complex sum = 0;
      for (int j = -2; j < 2; ++j) {
        const std::size_t m = q - static_cast<std::size_t>(j);
        for (int i = 0; i < kOrder; ++i) {
          const std::size_t n = Index(j, i);
          const std::size_t at = m * kOrder + static_cast<std::size_t>(i);
          sum += farF_[n] * kv[at] + farD_[n] * ks[at];
        }
      }
      row[q] = sum;
    }
    return row;
  }

 private:
  static std::size_t Index(int j, int i) { return static_cast<std::size_t>((j + 2) * kOrder + i); }

  // C_f Kf^r + C_f' Kd^r at offset sigma, kernel distance tau.
  Complex Term(const ground::SommerfeldTable& table, double sigma, double tau) const {
    const ground::ReflectedPotentials r = table.At(std::sqrt(tau * tau + a2_));
    return BasisCorrelation(k_, d_, sigma) * (vectorFactor_ * r.vector) +
           DerivativeCorrelation(k_, d_, sigma) * (scalarFactor_ * r.scalar);
  }

  double k_, d_, a2_;
  std::size_t size_;
  Complex vectorFactor_, scalarFactor_;
  double farF_[4 * kOrder], farD_[4 * kOrder];
};

}  // namespace

std::vector<Solution> SolveHeightSweep(const Problem& base, const std::vector<double>& heightsM) {
  std::vector<Solution> out;
  if (heightsM.empty()) return out;
  Problem p = base;
  for (double h : heightsM) {
    p.heightM = h;
    if (std::string e = ProblemError(p); !e.empty()) throw std::invalid_argument(e);
  }
  if (p.segments == 0) {
    // The count of the lowest height, where the ground couples most strongly, for all.
    p.heightM = *std::min_element(heightsM.begin(), heightsM.end());
    p.segments = Solve(p).segments;
  }
  out.reserve(heightsM.size());
  if (p.ground.kind != GroundKind::kSommerfeld) {
    for (double h : heightsM) {
      p.heightM = h;
      out.push_back(Solve(p));
    }
    return out;
  }
  Problem freeSpace = p;
  freeSpace.ground.kind = GroundKind::kFreeSpace;
  const std::vector<Complex> freeRow = ToeplitzRow(freeSpace, p.segments, nullptr);
  const ReflectedRow reflected(p, p.segments);
  const double rhoMax = std::sqrt(p.lengthM * p.lengthM + 2 * p.radiusM * p.radiusM);
  for (double h : heightsM) {
    p.heightM = h;
    const ground::SommerfeldKernel kernel(p.frequencyHz, p.ground.halfSpace, h);
    const ground::SommerfeldTable table(kernel, rhoMax);
    std::vector<Complex> row = reflected.Fill(table, h);
    for (std::size_t q = 0; q < row.size(); ++q) row[q] += freeRow[q];
    out.push_back(SolveToeplitzRow(p, p.segments, row));
  }
  return out;
}

}  // namespace thinwire

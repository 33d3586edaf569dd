#include "solver/hallen_fill.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "solver/constants.h"

namespace dipole::solver {

Real ModeShape(Real length, int16_t j, Real z) {
  return std::sin((length / 2 - std::fabs(z)) * (kPi * j / length));
}

Real KernelIntegrand(const KernelState& state, Real zSource) {
  Real r = std::sqrt(state.radius * state.radius +
                     (state.matchPoint - zSource) * (state.matchPoint - zSource));
  Real g = ModeShape(state.length, state.mode, zSource) / 4 / kPi / r;
  if (state.part == KernelPart::kReal) return g * std::cos(kTwoPi * r);
  return -std::sin(kTwoPi * r) * g;
}

Real GaussIntegrate(const KernelState& state, Real p, Real q, int16_t n) {
  const GaussRule& rule = *state.rule;
  Real h = (q - p) / 2;
  Real m = (q + p) / 2;
  Real s = 0;
  for (int k = 1; k <= n / 2; ++k) {
    s = rule.weights[k] * (KernelIntegrand(state, m - h * rule.abscissas[k]) +
                           KernelIntegrand(state, h * rule.abscissas[k] + m)) +
        s;
  }
  return s * h;
}

namespace {

constexpr int kHalf = kFillRuleOrder / 2;
constexpr int kPieces = 3;
constexpr int kNodesPerPiece = 2 * kHalf;  // node 2(k-1) is m - h x_k, node 2(k-1)+1 h x_k + m
constexpr int kNodes = kPieces * kNodesPerPiece;

bool SameBits(Real a, Real b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// For each value, the index of an earlier value with the same 80 bits (or its own index):
// equal operands give equal results, so the work on a value is done at that index only.
// Repeats come from the geometry, so only these candidates are tried: the other node of
// the same pair (the middle piece is often symmetric about z_i, and at the feed it is
// symmetric about 0), the opposite node of the mirror piece (at the feed the last piece
// mirrors the second), and the first node of a piece of zero length (all its nodes lie
// on one point).
void MarkRepeats(const Real (&values)[kNodes], const Real (&h)[kPieces], int (&first)[kNodes]) {
  for (int s = 0; s < kNodes; ++s) {
    const int piece = s / kNodesPerPiece;
    const int offset = s % kNodesPerPiece;
    int candidates[3];
    int count = 0;
    if (h[piece] == 0 && offset > 0) candidates[count++] = piece * kNodesPerPiece;
    if (offset % 2 == 1) candidates[count++] = s - 1;
    if (piece == 2) candidates[count++] = kNodesPerPiece + (offset ^ 1);
    first[s] = s;
    for (int c = 0; c < count; ++c) {
      if (SameBits(values[candidates[c]], values[s])) {
        first[s] = first[candidates[c]];
        break;
      }
    }
  }
}

}  // namespace

void FillSystem(const KernelState& state, int16_t modes, ComplexMatrix& m, ComplexVector& rhs) {
  const GaussRule& rule = *state.rule;
  const Real a = state.radius;
  const Real length = state.length;
  const int n = modes;

  std::vector<Real> modeFactor(n + 1);
  for (int j = 1; j <= n; ++j) modeFactor[j] = kPi * static_cast<int16_t>(j) / length;

  Real h[kPieces];
  Real node[kNodes];
  // The kernel sees a node only through the radicand a^2 + (z_i - z')^2 and through
  // L/2 - |z'| in the mode shape. Nodes repeat those values often: the pieces at the feed
  // mirror each other, a piece clipped to zero length has all its nodes on one point, and
  // the middle piece is often symmetric about z_i. Each distinct value is worked on once.
  Real radicand[kNodes];
  Real toEnd[kNodes];
  int radicandFirst[kNodes];
  int toEndFirst[kNodes];
  Real r[kNodes];
  Real phaseCos[kNodes];
  Real phaseSin[kNodes];
  Real shape[kNodes];
  Real valueRe[kNodes];
  Real valueIm[kNodes];

  for (int i = 1; i <= n + 1; ++i) {
    const Real z = ((i - 1) * length / n) / 2;
    m.re(i, n + 1) = 0;
    m.im(i, n + 1) = std::cos(z * kTwoPi) / kFreeSpaceImpedance;
    rhs.re[i] = 0;
    rhs.im[i] = -std::sin(std::fabs(z) * kTwoPi) / 240 / kPi;

    Real lo = z - 0.05L * length;
    if (lo < -length / 2) lo = -length / 2;
    Real hi = 0.05L * length + z;
    if (hi > length / 2) hi = length / 2;
    // Summed as (Q(lo, hi) + Q(-L/2, lo)) + Q(hi, L/2).
    const Real p[kPieces] = {lo, -length / 2, hi};
    const Real q[kPieces] = {hi, lo, length / 2};
    for (int piece = 0; piece < kPieces; ++piece) {
      h[piece] = (q[piece] - p[piece]) / 2;
      const Real mid = (q[piece] + p[piece]) / 2;
      for (int k = 1; k <= kHalf; ++k) {
        const int at = piece * kNodesPerPiece + 2 * (k - 1);
        node[at] = mid - h[piece] * rule.abscissas[k];
        node[at + 1] = h[piece] * rule.abscissas[k] + mid;
      }
    }
    for (int s = 0; s < kNodes; ++s) {
      radicand[s] = a * a + (z - node[s]) * (z - node[s]);
      toEnd[s] = length / 2 - std::fabs(node[s]);
    }
    MarkRepeats(radicand, h, radicandFirst);
    MarkRepeats(toEnd, h, toEndFirst);
    for (int s = 0; s < kNodes; ++s) {
      if (radicandFirst[s] != s) continue;
      r[s] = std::sqrt(radicand[s]);
      // One argument reduction for both (sincosl reduces and evaluates as cosl and sinl do;
      // the bitwise test against the plain fill holds this).
      const Real phase = kTwoPi * r[s];
      phaseCos[s] = std::cos(phase);
      phaseSin[s] = std::sin(phase);
    }

    for (int j = 1; j <= n; ++j) {
      for (int s = 0; s < kNodes; ++s) {
        if (toEndFirst[s] == s) shape[s] = std::sin(toEnd[s] * modeFactor[j]);
      }
      for (int s = 0; s < kNodes; ++s) {
        const int at = radicandFirst[s];
        const Real g = shape[toEndFirst[s]] / 4 / kPi / r[at];
        valueRe[s] = g * phaseCos[at];
        valueIm[s] = -phaseSin[at] * g;
      }
      Real integralRe[kPieces];
      Real integralIm[kPieces];
      for (int piece = 0; piece < kPieces; ++piece) {
        Real sumRe = 0;
        Real sumIm = 0;
        for (int k = 1; k <= kHalf; ++k) {
          const int at = piece * kNodesPerPiece + 2 * (k - 1);
          sumRe = rule.weights[k] * (valueRe[at] + valueRe[at + 1]) + sumRe;
          sumIm = rule.weights[k] * (valueIm[at] + valueIm[at + 1]) + sumIm;
        }
        integralRe[piece] = sumRe * h[piece];
        integralIm[piece] = sumIm * h[piece];
      }
      m.re(i, j) = (integralRe[0] + integralRe[1]) + integralRe[2];
      m.im(i, j) = (integralIm[0] + integralIm[1]) + integralIm[2];
    }
  }
}

}  // namespace dipole::solver

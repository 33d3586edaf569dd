#include "solver/hallen_fill.h"

#include <cmath>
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
constexpr int kNodesPerPiece = 2 * kHalf;  // node 2(k-1) is m - h x_k, node 2(k-1)+1 is h x_k + m
constexpr int kNodes = kPieces * kNodesPerPiece;

// The nodes of one row, and which of them carry the same kernel values. Every kernel value
// depends on the node z' only through z_i - z' and |z'|, so two nodes share their values
// when they are equal, or (at z_i = 0) when they are exact negatives of each other.
struct RowNodes {
  Real h[kPieces];
  Real z[kNodes];
  int sample[kNodes];  // index of the node whose values this node uses
};

void PlaceNodes(const GaussRule& rule, Real matchPoint, const Real (&p)[kPieces],
                const Real (&q)[kPieces], RowNodes& nodes) {
  for (int piece = 0; piece < kPieces; ++piece) {
    Real h = (q[piece] - p[piece]) / 2;
    Real m = (q[piece] + p[piece]) / 2;
    nodes.h[piece] = h;
    for (int k = 1; k <= kHalf; ++k) {
      int node = piece * kNodesPerPiece + 2 * (k - 1);
      nodes.z[node] = m - h * rule.abscissas[k];
      nodes.z[node + 1] = h * rule.abscissas[k] + m;
    }
  }
  for (int node = 0; node < kNodes; ++node) nodes.sample[node] = node;
  for (int piece = 0; piece < kPieces; ++piece) {
    if (nodes.h[piece] != 0) continue;
    // A piece of zero length puts every node on its midpoint.
    int first = piece * kNodesPerPiece;
    for (int node = first + 1; node < first + kNodesPerPiece; ++node) {
      if (nodes.z[node] == nodes.z[first]) nodes.sample[node] = nodes.sample[first];
    }
  }
  if (matchPoint != 0) return;
  // At the feed the pieces are mirror images: the middle one (piece 0) of itself, pair by
  // pair; the last (piece 2) of piece 1, its node m - h x_k opposite piece 1's h x_k + m.
  for (int node = 0; node < kNodes; ++node) {
    int piece = node / kNodesPerPiece;
    int offset = node % kNodesPerPiece;
    int mirror;
    if (piece == 0 && offset % 2 == 1) {
      mirror = node - 1;
    } else if (piece == 2) {
      mirror = kNodesPerPiece + (offset ^ 1);
    } else {
      continue;
    }
    if (nodes.sample[node] == node && nodes.z[mirror] == -nodes.z[node]) {
      nodes.sample[node] = nodes.sample[mirror];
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

  RowNodes nodes;
  Real r[kNodes];
  Real phaseCos[kNodes];
  Real phaseSin[kNodes];
  Real distanceToEnd[kNodes];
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
    PlaceNodes(rule, z, p, q, nodes);

    for (int s = 0; s < kNodes; ++s) {
      if (nodes.sample[s] != s) continue;
      r[s] = std::sqrt(a * a + (z - nodes.z[s]) * (z - nodes.z[s]));
      distanceToEnd[s] = length / 2 - std::fabs(nodes.z[s]);
    }
    // The cosines and sines in separate passes, each as the kernel calls it.
    for (int s = 0; s < kNodes; ++s) {
      if (nodes.sample[s] == s) phaseCos[s] = std::cos(kTwoPi * r[s]);
    }
    for (int s = 0; s < kNodes; ++s) {
      if (nodes.sample[s] == s) phaseSin[s] = std::sin(kTwoPi * r[s]);
    }

    for (int j = 1; j <= n; ++j) {
      for (int s = 0; s < kNodes; ++s) {
        if (nodes.sample[s] != s) continue;
        Real g = std::sin(distanceToEnd[s] * modeFactor[j]) / 4 / kPi / r[s];
        valueRe[s] = g * phaseCos[s];
        valueIm[s] = -phaseSin[s] * g;
      }
      Real integralRe[kPieces];
      Real integralIm[kPieces];
      for (int piece = 0; piece < kPieces; ++piece) {
        Real sumRe = 0;
        Real sumIm = 0;
        for (int k = 1; k <= kHalf; ++k) {
          int node = piece * kNodesPerPiece + 2 * (k - 1);
          int minus = nodes.sample[node];
          int plus = nodes.sample[node + 1];
          sumRe = rule.weights[k] * (valueRe[minus] + valueRe[plus]) + sumRe;
          sumIm = rule.weights[k] * (valueIm[minus] + valueIm[plus]) + sumIm;
        }
        integralRe[piece] = sumRe * nodes.h[piece];
        integralIm[piece] = sumIm * nodes.h[piece];
      }
      m.re(i, j) = (integralRe[0] + integralRe[1]) + integralRe[2];
      m.im(i, j) = (integralIm[0] + integralIm[1]) + integralIm[2];
    }
  }
}

}  // namespace dipole::solver

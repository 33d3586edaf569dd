#include "thinwire/galerkin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ground/half_space.h"

namespace thinwire {

using Complex = std::complex<double>;
using namespace std::complex_literals;

namespace {

// Gauss-Legendre rule on [0, 1], nodes by Newton's iteration on P_n.
struct GaussRule {
  std::vector<double> node, weight;
};

GaussRule MakeGauss(int n) {
  GaussRule g;
  const auto count = static_cast<std::size_t>(n);
  g.node.resize(count);
  g.weight.resize(count);
  for (int i = 0; i < n; ++i) {
    double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double dp = 0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int j = 2; j <= n; ++j) {
        const double p2 = ((2 * j - 1) * x * p1 - (j - 1) * p0) / j;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::abs(dx) < 1e-16) break;
    }
    const auto idx = static_cast<std::size_t>(i);
    g.node[idx] = 0.5 * (1 - x);
    g.weight[idx] = 1.0 / ((1 - x * x) * dp * dp);  // 2/((1-x^2)P'^2) halved for [0,1]
  }
  return g;
}

const GaussRule& Gauss8() {
  static const GaussRule g = MakeGauss(8);
  return g;
}
const GaussRule& Gauss10() {
  static const GaussRule g = MakeGauss(10);
  return g;
}

// Int_{y1}^{y2} cos(a + b y) dy, the sine difference as a product to keep small b exact.
double CosIntegral(double a, double b, double y1, double y2) {
  if (b == 0) return (y2 - y1) * std::cos(a);
  return 2 * std::cos(a + b * 0.5 * (y1 + y2)) * std::sin(0.5 * b * (y2 - y1)) / b;
}

// scale * trig(c0 + c1 y) on [lo, hi]; trig is sin for the basis, cos for its derivative.
struct Piece {
  double c0, c1, scale, lo, hi;
};

double Correlation(double k, double d, double sigma, bool derivative) {
  sigma = std::abs(sigma);
  if (sigma >= 2 * d) return 0;
  const double s = std::sin(k * d);
  const double scale = derivative ? k / s : 1 / s;
  const double backScale = derivative ? -scale : scale;  // f' changes sign at the node
  const Piece f[2] = {{k * d, k, scale, -d, 0}, {k * d, -k, backScale, 0, d}};
  const Piece g[2] = {{k * d - k * sigma, k, scale, sigma - d, sigma},
                      {k * d + k * sigma, -k, backScale, sigma, sigma + d}};
  // sin X sin Y = (cos(X-Y) - cos(X+Y))/2, cos X cos Y = (cos(X-Y) + cos(X+Y))/2.
  const double sum = derivative ? 1.0 : -1.0;
  double total = 0;
  for (const Piece& p : f) {
    for (const Piece& r : g) {
      const double y1 = std::max(p.lo, r.lo), y2 = std::min(p.hi, r.hi);
      if (y2 <= y1) continue;
      total += 0.5 * p.scale * r.scale *
               (CosIntegral(p.c0 - r.c0, p.c1 - r.c1, y1, y2) +
                sum * CosIntegral(p.c0 + r.c0, p.c1 + r.c1, y1, y2));
    }
  }
  return total;
}

struct Node {
  double sigma, weight, cf, cd;
};

void AddPanel(std::vector<Node>& nodes, const GaussRule& g, double lo, double hi) {
  for (std::size_t i = 0; i < g.node.size(); ++i) {
    nodes.push_back({lo + (hi - lo) * g.node[i], (hi - lo) * g.weight[i], 0, 0});
  }
}

// Panels from the kernel's peak at `from` over `length` in direction dir (+1 or -1): the
// first, of width t0 below the radius, with tau = t0 w^3 against the exact kernel's
// logarithm, then widths doubling (each sees the kernel vary by a bounded ratio).
void AddGraded(std::vector<Node>& nodes, double from, double dir, double length, double t0) {
  t0 = std::min(t0, length);
  const GaussRule& g10 = Gauss10();
  for (std::size_t i = 0; i < g10.node.size(); ++i) {
    const double w = g10.node[i];
    nodes.push_back({from + dir * t0 * w * w * w, 3 * t0 * w * w * g10.weight[i], 0, 0});
  }
  double t = t0;
  while (t < length) {
    double t2 = std::min(2 * t, length);
    if (length - t2 < 0.25 * t) t2 = length;
    const std::size_t first = nodes.size();
    AddPanel(nodes, Gauss8(), t, t2);
    for (std::size_t i = first; i < nodes.size(); ++i) nodes[i].sigma = from + dir * nodes[i].sigma;
    t = t2;
  }
}

// Quadrature over sigma in [-2d, 2d] for Z(q): panels split at the basis' breakpoints, and
// graded toward sigma = q d where that is one of them (q = 0, 1, 2); q < 0 for the far rule.
std::vector<Node> BuildNodes(double k, double d, double a, int q) {
  std::vector<Node> nodes;
  const double peak = q * d;
  for (int j = -2; j < 2; ++j) {
    const double lo = j * d, hi = (j + 1) * d;
    if (q >= 0 && lo == peak) {
      AddGraded(nodes, lo, 1, d, 0.5 * a);
    } else if (q >= 0 && hi == peak) {
      AddGraded(nodes, hi, -1, d, 0.5 * a);
    } else {
      AddPanel(nodes, Gauss8(), lo, hi);
    }
  }
  for (Node& n : nodes) {
    n.cf = Correlation(k, d, n.sigma, false);
    n.cd = Correlation(k, d, n.sigma, true);
  }
  return nodes;
}

// The kernels of one problem as functions of the axial offset tau >= 0.
class Kernels {
 public:
  Kernels(const Problem& p, const ReflectedKernel* reflected)
      : k_(2 * std::numbers::pi * p.frequencyHz / kSpeedOfLight),
        a_(p.radiusM),
        h_(p.heightM),
        kind_(p.ground.kind),
        reflected_(reflected),
        vectorFactor_(1i * (2 * std::numbers::pi * p.frequencyHz) * kMu0 / (4 * std::numbers::pi)),
        scalarFactor_(
            1.0 / (1i * (2 * std::numbers::pi * p.frequencyHz) * kEps0 * (4 * std::numbers::pi))) {
    if (kind_ == GroundKind::kReflection) {
      epsC_ = ground::ComplexPermittivity(p.ground.halfSpace, p.frequencyHz);
    }
    if (kind_ == GroundKind::kSommerfeld && reflected_ == nullptr) {
      throw std::invalid_argument("the Sommerfeld ground needs its reflected kernels");
    }
  }

  double Wavenumber() const { return k_; }

  // Kf, Kd of the element integral at offset tau.
  void At(double tau, Complex& kf, Complex& kd) const {
    const double tau2 = tau * tau;
    Complex gA = RingKernel(k_, a_, tau2);
    Complex gPhi = gA;
    Complex field = 0;
    switch (kind_) {
      case GroundKind::kFreeSpace:
        break;
      case GroundKind::kPerfect: {
        const Complex image = RingKernel(k_, a_, tau2 + 4 * h_ * h_);
        gA -= image;
        gPhi -= image;
        break;
      }
      case GroundKind::kSommerfeld: {
        const ReflectedPotentials r = (*reflected_)(std::sqrt(tau2 + 2 * a_ * a_));
        gA += r.vector;
        gPhi += r.scalar;
        break;
      }
      case GroundKind::kReflection:
        field = ReflectedField(tau);
        break;
    }
    kf = vectorFactor_ * gA + field;
    kd = scalarFactor_ * gPhi;
  }

 private:
  // NEC-2's reflection-coefficient ground (Burke & Poggio 1981, Part I): the field of the
  // perfect-ground image, weighted by the Fresnel coefficients at the angle of incidence of
  // the ray from the image source to the observer. On a straight horizontal wire that ray
  // lies in the vertical plane through the wire, so the image field along the wire is all in
  // the plane of incidence: only R_V applies (the -R_H part has nothing to act on).
  // E_x of the reversed image element is -(1/(j w eps0 4pi)) (d2/dtau2 + k^2) G'; its
  // reaction with the test function enters Z with the opposite sign.
  Complex ReflectedField(double tau) const {
    const double b2 = 4 * h_ * h_ + 2 * a_ * a_;
    const double r2 = tau * tau + b2;
    const double r = std::sqrt(r2);
    const Complex g = std::exp(-1i * (k_ * r)) / r;
    const Complex gR = -(1.0 + 1i * (k_ * r)) * g / r;
    const Complex gRR = (2.0 + 2i * (k_ * r) - k_ * k_ * r2) * g / r2;
    const Complex gTauTau = gRR * (tau * tau / r2) + gR * (b2 / (r2 * r));
    const double psi = std::atan2(2 * h_, tau);
    return ground::ReflectionVertical(epsC_, psi) * scalarFactor_ * (gTauTau + k_ * k_ * g);
  }

  double k_, a_, h_;
  GroundKind kind_;
  const ReflectedKernel* reflected_;
  Complex vectorFactor_, scalarFactor_;
  Complex epsC_ = 0;
};

Complex Integrate(const std::vector<Node>& nodes, const Kernels& kernels, double offset) {
  Complex sum = 0;
  for (const Node& n : nodes) {
    Complex kf, kd;
    kernels.At(std::abs(n.sigma - offset), kf, kd);
    sum += n.weight * (n.cf * kf + n.cd * kd);
  }
  return sum;
}

Complex InternalImpedanceOf(const Problem& p) {
  if (std::isinf(p.wireConductivity)) return 0;
  return InternalImpedance(p.radiusM, p.wireConductivity, p.frequencyHz);
}

}  // namespace

double BasisCorrelation(double k, double d, double sigma) {
  return Correlation(k, d, sigma, false);
}
double DerivativeCorrelation(double k, double d, double sigma) {
  return Correlation(k, d, sigma, true);
}
double GramElement(double k, double d, int q) {
  return Correlation(k, d, q * d, false);
}

Complex RingKernel(double k, double a, double s2) {
  const double rMean = std::sqrt(s2 + 2 * a * a);
  if (s2 > 3600 * a * a) return std::exp(-1i * (k * rMean)) / rMean;
  const double outer2 = s2 + 4 * a * a;
  const double m = 4 * a * a / outer2;
  const double staticPart =
      (2 / std::numbers::pi) * std::comp_ellint_1(std::sqrt(m)) / std::sqrt(outer2);
  // The smooth rest (exp(-jkR) - 1)/R, written without cancellation at small kR, averaged
  // by Gauss-Legendre over psi in [0, pi/2] (the ring is symmetric about it).
  const GaussRule& g = Gauss8();
  Complex dynamicPart = 0;
  for (std::size_t i = 0; i < g.node.size(); ++i) {
    const double sine = std::sin(0.5 * std::numbers::pi * g.node[i]);
    const double r = std::sqrt(s2 + 4 * a * a * sine * sine);
    const double half = 0.5 * k * r;
    dynamicPart += g.weight[i] * (-2i * std::sin(half) * std::exp(-1i * half) / r);
  }
  return staticPart + dynamicPart;
}

std::vector<Complex> ToeplitzRow(const Problem& p, int segments, const ReflectedKernel* reflected) {
  const Kernels kernels(p, reflected);
  const double k = kernels.Wavenumber();
  const double d = p.lengthM / segments;
  const auto size = static_cast<std::size_t>(segments - 1);
  std::vector<Complex> row(size);
  std::vector<Node> far = BuildNodes(k, d, p.radiusM, -1);
  for (std::size_t q = 0; q < size; ++q) {
    const double offset = static_cast<double>(q) * d;
    if (q < 3) {
      row[q] = Integrate(BuildNodes(k, d, p.radiusM, static_cast<int>(q)), kernels, offset);
    } else {
      row[q] = Integrate(far, kernels, offset);
    }
  }
  const Complex zi = InternalImpedanceOf(p);
  if (zi != 0.0) {
    for (std::size_t q = 0; q < std::min<std::size_t>(size, 2); ++q) {
      row[q] += zi * GramElement(k, d, static_cast<int>(q));
    }
  }
  return row;
}

Complex MatrixElement(const Problem& p, int segments, const ReflectedKernel* reflected, double xm,
                      double xn) {
  const Kernels kernels(p, reflected);
  const double k = kernels.Wavenumber();
  const double d = p.lengthM / segments;
  const int q = static_cast<int>(std::lround(std::abs(xn - xm) / d));
  const Complex z = Integrate(BuildNodes(k, d, p.radiusM, q < 3 ? q : -1), kernels, q * d);
  return z + InternalImpedanceOf(p) * GramElement(k, d, q);
}

}  // namespace thinwire

#include "solver/gauss_rule.h"

#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::solver {

std::string GaussRuleFileName(int16_t n) {
  return "GAUSS" + std::to_string(n) + ".DAT";
}

void LoadGaussRule(const platform::Machine& machine, int16_t n, GaussRule& rule) {
  const int half = GaussRule::Half(n);
  const auto path = platform::LocateDataFile(machine, GaussRuleFileName(n));
  // Read into a copy first, so a bad file never leaves a half-read rule behind.
  std::vector<Real> x(half + 1);
  std::vector<Real> w(half + 1);
  try {
    platform::TextInputFile file(path);
    for (int m = 1; m <= half; ++m) {
      x[m] = file.ReadNumber();
      w[m] = file.ReadNumber();
    }
    file.Close();
  } catch (const RunTimeError& error) {
    throw RunTimeError(error.number(), "quadrature rule " + path.string() + " must hold " +
                                           std::to_string(half) +
                                           " abscissa-weight pairs: " + error.what());
  }
  rule.abscissas = std::move(x);
  rule.weights = std::move(w);
}

}  // namespace dipole::solver

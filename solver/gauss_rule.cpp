#include "solver/gauss_rule.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::solver {
namespace {

// The last rule read, kept with the identity of its file: a sweep reads the same file twice
// per point, and parsing it costs more than the rest of a small solve. Another path, device
// or inode, or any change of size, modification or status-change time reads the file again,
// so what a run sees is what the file says.
struct RuleCache {
  std::mutex mutex;
  bool valid = false;
  int16_t n = 0;
  platform::FoundDataFile file;
  std::vector<Real> abscissas;
  std::vector<Real> weights;
};

RuleCache& Cache() {
  static RuleCache cache;
  return cache;
}

void ReadRuleFile(const std::filesystem::path& path, int16_t n, std::vector<Real>& x,
                  std::vector<Real>& w) {
  const int half = GaussRule::Half(n);
  try {
    platform::TextInputFile file(path);
    for (int m = 1; m <= half; ++m) {
      x[m] = file.ReadNumber();
      w[m] = file.ReadNumber();
    }
    file.Close();
  } catch (const RunTimeError& error) {  // the file's own message names the path and item
    throw RunTimeError(error.number(), "the " + std::to_string(n) +
                                           "-point quadrature rule needs " + std::to_string(half) +
                                           " abscissa-weight pairs: " + error.what());
  }
}

}  // namespace

std::string GaussRuleFileName(int16_t n) {
  return "GAUSS" + std::to_string(n) + ".DAT";
}

void LoadGaussRule(const platform::Machine& machine, int16_t n, GaussRule& rule) {
  const int half = GaussRule::Half(n);
  platform::FoundDataFile file = platform::FindDataFile(machine, GaussRuleFileName(n));
  RuleCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.valid && cache.n == n && cache.file.SameFileAs(file)) {
    rule.abscissas = cache.abscissas;
    rule.weights = cache.weights;
    return;
  }
  // Read into a copy first, so a bad file never leaves a half-read rule behind.
  std::vector<Real> x(half + 1);
  std::vector<Real> w(half + 1);
  cache.valid = false;
  ReadRuleFile(file.path, n, x, w);
  cache.valid = true;
  cache.n = n;
  cache.file = std::move(file);
  cache.abscissas = x;
  cache.weights = w;
  rule.abscissas = std::move(x);
  rule.weights = std::move(w);
}

}  // namespace dipole::solver

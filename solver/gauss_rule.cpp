#include "solver/gauss_rule.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data_files.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::solver {
namespace {

// The last rule read, kept with the identity of its file: a sweep reads the same file twice
// per point, and parsing it costs more than the rest of a small solve. Any change of path,
// size or modification time reads the file again, so what a run sees is what the file says.
struct RuleCache {
  std::mutex mutex;
  bool valid = false;
  int16_t n = 0;
  std::filesystem::path path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  std::vector<Real> abscissas;
  std::vector<Real> weights;
};

RuleCache& Cache() {
  static RuleCache cache;
  return cache;
}

struct FileIdentity {
  bool known = false;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
};

FileIdentity IdentityOf(const std::filesystem::path& path) {
  std::error_code sizeError;
  std::error_code timeError;
  FileIdentity id;
  id.size = std::filesystem::file_size(path, sizeError);
  id.modified = std::filesystem::last_write_time(path, timeError);
  id.known = !sizeError && !timeError;
  return id;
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
  const auto path = platform::LocateDataFile(machine, GaussRuleFileName(n));
  const FileIdentity id = IdentityOf(path);
  RuleCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (id.known && cache.valid && cache.n == n && cache.path == path && cache.size == id.size &&
      cache.modified == id.modified) {
    rule.abscissas = cache.abscissas;
    rule.weights = cache.weights;
    return;
  }
  // Read into a copy first, so a bad file never leaves a half-read rule behind.
  std::vector<Real> x(half + 1);
  std::vector<Real> w(half + 1);
  cache.valid = false;
  ReadRuleFile(path, n, x, w);
  if (id.known) {
    cache.valid = true;
    cache.n = n;
    cache.path = path;
    cache.size = id.size;
    cache.modified = id.modified;
    cache.abscissas = x;
    cache.weights = w;
  }
  rule.abscissas = std::move(x);
  rule.weights = std::move(w);
}

}  // namespace dipole::solver

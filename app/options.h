// A small "--name value" parser for the subcommands. Numbers must be whole, finite
// decimal numbers; anything else is a usage error (exit 2), reported before any work.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/real.h"

namespace dipole::app {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Options {
 public:
  // `valued` takes a value ("--x 1" or "--x=1"), `flags` none. Unknown or repeated
  // options, a missing value and stray arguments are UsageErrors.
  Options(const std::vector<std::string>& args, const std::set<std::string>& valued,
          const std::set<std::string>& flags);

  bool Has(const std::string& name) const;
  std::string Text(const std::string& name) const;  // required
  std::optional<std::string> OptionalText(const std::string& name) const;
  Real Number(const std::string& name) const;  // required
  std::optional<Real> OptionalNumber(const std::string& name) const;
  // "A,B,C": exactly `count` numbers (or min..max when max > count).
  std::vector<Real> NumberList(const std::string& name, std::size_t minCount,
                               std::size_t maxCount) const;

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

// A whole decimal number, finite; otherwise a UsageError naming `what`.
Real ParseNumberArgument(const std::string& text, const std::string& what);

}  // namespace dipole::app

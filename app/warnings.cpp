#include "app/warnings.h"

#include <algorithm>

namespace dipole::app {

void Warnings::Add(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) Add(text);
}

namespace {

// "thick wire: the radius is ..." is one warning whatever its figures: the text before the
// first colon names it.
std::string KindOf(const std::string& text) {
  return text.substr(0, text.find(':'));
}

}  // namespace

void Warnings::Add(const std::string& text) {
  const std::string kind = KindOf(text);
  const bool known = std::any_of(texts_.begin(), texts_.end(),
                                 [&](const std::string& t) { return KindOf(t) == kind; });
  if (!known) texts_.push_back(text);
}

void Warnings::Print(std::ostream& err, const char* command) const {
  for (const std::string& text : texts_)
    err << "dipole " << command << ": warning: " << text << "\n";
}

}  // namespace dipole::app

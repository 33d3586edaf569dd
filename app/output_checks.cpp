#include "app/output_checks.h"

#include "app/options.h"
#include "platform/safe_output.h"

namespace dipole::app {

void CheckOutputsBeforeTheRun(const std::vector<platform::NamedPath>& outputs,
                              const std::vector<platform::NamedPath>& inputs) {
  if (const std::optional<std::string> clash = platform::FirstSharedFile(outputs, inputs)) {
    throw UsageError(*clash);
  }
  for (const platform::NamedPath& output : outputs) platform::CheckOutputPath(output.path);
}

}  // namespace dipole::app

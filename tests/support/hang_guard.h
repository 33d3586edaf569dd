// A guard for tests of code that must not hang: the action runs on its own thread, and if it
// has not returned after `limit` the test program reports it and ends, instead of hanging the
// whole run. Not a timed test: the limit is far beyond any normal run.
#pragma once

#include <chrono>
#include <functional>

namespace dipole::testing {

void WithinHangGuard(const std::function<void()>& action,
                     std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace dipole::testing

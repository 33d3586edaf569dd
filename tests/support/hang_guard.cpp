#include "support/hang_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <thread>

namespace dipole::testing {

void WithinHangGuard(const std::function<void()>& action, std::chrono::seconds limit) {
  std::promise<std::exception_ptr> finished;
  std::future<std::exception_ptr> result = finished.get_future();
  std::thread worker([&action, &finished] {
    try {
      action();
      finished.set_value(nullptr);
    } catch (...) {
      finished.set_value(std::current_exception());
    }
  });
  if (result.wait_for(limit) != std::future_status::ready) {
    std::fprintf(stderr, "hang guard: the action still runs after %lld s\n",
                 static_cast<long long>(limit.count()));
    std::_Exit(1);  // the thread cannot be stopped; the failure must not become a hang
  }
  worker.join();
  if (std::exception_ptr error = result.get()) std::rethrow_exception(error);
}

}  // namespace dipole::testing

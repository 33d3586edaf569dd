// The data budget behind the free-memory line: 640 KiB, the size the screens were laid out
// for, less the bytes of work storage held at this moment.
#pragma once

#include <cstddef>

namespace dipole::platform {

class MemoryMeter {
 public:
  static constexpr std::size_t kBudgetBytes = 640 * 1024;

  void Acquire(std::size_t bytes) { held_ += bytes; }
  void Release(std::size_t bytes) { held_ = bytes > held_ ? 0 : held_ - bytes; }
  std::size_t HeldBytes() const { return held_; }
  std::size_t FreeMemoryBytes() const { return held_ >= kBudgetBytes ? 0 : kBudgetBytes - held_; }

 private:
  std::size_t held_ = 0;
};

}  // namespace dipole::platform

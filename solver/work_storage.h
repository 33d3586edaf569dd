// Bytes of work storage counted against the free-memory budget while a solver call holds
// them. Released explicitly at the point the free-memory line must move, and at the latest
// when the holder goes out of scope, so a thrown file error leaves the count right.
#pragma once

#include <cstddef>

#include "platform/memory_meter.h"

namespace dipole::solver {

class HeldStorage {
 public:
  HeldStorage(platform::MemoryMeter& meter, std::size_t bytes) : meter_(meter), bytes_(bytes) {
    meter_.Acquire(bytes_);
  }
  ~HeldStorage() { Release(); }
  HeldStorage(const HeldStorage&) = delete;
  HeldStorage& operator=(const HeldStorage&) = delete;

  void Release() {
    meter_.Release(bytes_);
    bytes_ = 0;
  }

 private:
  platform::MemoryMeter& meter_;
  std::size_t bytes_;
};

}  // namespace dipole::solver

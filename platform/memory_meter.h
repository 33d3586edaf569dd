// The data budget behind the free-memory line: 640 KiB, the size the screens were laid out
// for, less the bytes of work storage held at this moment. A computation that holds work
// storage tells a StorageObserver how much it holds at each moment the line must move; the
// dialogue's observer puts that on the meter and shows the line, batch faces pass none.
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

class StorageObserver {
 public:
  virtual ~StorageObserver() = default;
  // `heldBytes`: the work storage the computation holds now (0 on entry and at the end).
  virtual void OnStorageChanged(std::size_t heldBytes) = 0;
};

// The work storage one call holds, counted as it is acquired and released; Show() reports
// the count to the observer, if there is one.
class HeldStorage {
 public:
  explicit HeldStorage(StorageObserver* observer) : observer_(observer) {}

  void Acquire(std::size_t bytes) { bytes_ += bytes; }
  void Release(std::size_t bytes) { bytes_ = bytes > bytes_ ? 0 : bytes_ - bytes; }
  std::size_t bytes() const { return bytes_; }
  void Show() const {
    if (observer_ != nullptr) observer_->OnStorageChanged(bytes_);
  }

 private:
  StorageObserver* observer_;
  std::size_t bytes_ = 0;
};

}  // namespace dipole::platform

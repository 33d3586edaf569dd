// The one typed error that ends a run: a run-time error number and its message.
// Caught once at the top level, which restores the terminal and reports it.
#pragma once

#include <stdexcept>
#include <string>

namespace dipole {

class RunTimeError : public std::runtime_error {
 public:
  // Numbers in use (the classic run-time numbering).
  static constexpr int kIllegalFunctionCall = 5;  // argument out of range
  static constexpr int kOverflow = 6;
  static constexpr int kTypeMismatch = 13;  // an item that is not a number
  static constexpr int kDeviceIoError = 57;
  static constexpr int kFileNotFound = 53;
  static constexpr int kDiskFull = 61;
  static constexpr int kInputPastEnd = 62;  // a file (or standard input) ended early
  static constexpr int kPermissionDenied = 70;
  static constexpr int kPathFileAccessError = 75;

  RunTimeError(int number, std::string message)
      : std::runtime_error(std::move(message)), number_(number) {}

  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace dipole

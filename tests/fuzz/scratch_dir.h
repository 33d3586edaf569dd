// A private directory for the files a fuzz input is written to: one per process (libFuzzer's
// -jobs and -fork run several side by side), under TMPDIR, removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace dipole::fuzzing {

const std::filesystem::path& ScratchDir();

// Writes `size` bytes to `path`, replacing the file; a failed write aborts (the harness,
// not the code under test, is broken then).
void WriteBytes(const std::filesystem::path& path, const uint8_t* data, std::size_t size);
void WriteBytes(const std::filesystem::path& path, std::string_view text);

// Ends the run with a report naming the broken property, so libFuzzer keeps the input.
[[noreturn]] void Violated(const char* property);

}  // namespace dipole::fuzzing

#include "scratch_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace dipole::fuzzing {

namespace {

std::filesystem::path MakeScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/dipole-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("dipole fuzz: mkdtemp");
    std::abort();
  }
  return pattern;
}

struct Scratch {
  std::filesystem::path dir = MakeScratchDir();
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace

const std::filesystem::path& ScratchDir() {
  static Scratch scratch;
  return scratch.dir;
}

void WriteBytes(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
  // A fresh file rather than a truncated one: ext4 flushes a file truncated and rewritten
  // when it is closed, which costs more than the run itself.
  ::unlink(path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size);
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) {
    std::perror(("dipole fuzz: writing " + path.string()).c_str());
    std::abort();
  }
}

void WriteBytes(const std::filesystem::path& path, std::string_view text) {
  WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Violated(const char* property) {
  std::fprintf(stderr, "dipole fuzz: property violated: %s\n", property);
  std::abort();
}

}  // namespace dipole::fuzzing

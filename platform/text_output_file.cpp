// Text lines through the one safe writer.
#include <cerrno>
#include <cstring>

#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::platform {

TextOutputFile::TextOutputFile(std::filesystem::path path)
    : path_(path), file_(std::make_unique<OutputFile>(std::move(path))) {}

TextOutputFile::~TextOutputFile() = default;

void TextOutputFile::WriteLine(const std::string& text) {
  if (file_ == nullptr) {
    throw RunTimeError(RunTimeError::kPathFileAccessError,
                       path_.string() + ": cannot write: " + std::strerror(EBADF));
  }
  file_->Write(text);
  file_->Write("\r\n");
}

void TextOutputFile::Prepare() {
  if (file_ == nullptr) return;
  try {
    file_->Prepare();
  } catch (...) {
    // Dropping the writer after a failure makes a later Close return without committing, and a
    // later WriteLine throw.
    file_.reset();
    throw;
  }
}

void TextOutputFile::Close() {
  if (file_ == nullptr) return;
  // Moved to a local first, so file_ is null and the writer is destroyed whether Commit returns or
  // throws; a second Close does nothing.
  std::unique_ptr<OutputFile> file = std::move(file_);
  file->Commit();
}

}  // namespace dipole::platform

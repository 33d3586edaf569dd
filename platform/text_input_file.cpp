// Reading sequential text files item by item. Blanks are ' ' and tab; a line end is CR, LF
// or CR LF.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/bounded_input.h"
#include "platform/decimal_item.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace dipole::platform {

namespace {

constexpr std::size_t kMaxNumberItem = 255;
constexpr std::size_t kMaxTextItem = 32767;  // the longest string the program keeps
constexpr std::size_t kShownCharacters = 40;

bool IsBlank(int c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}

// The offending text as it can be shown in one message line.
std::string Printable(const std::string& text, bool cut) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && i < kShownCharacters; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  if (cut || text.size() > kShownCharacters) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

namespace {

[[noreturn]] void FailOpen(const std::filesystem::path& path, int error) {
  throw RunTimeError(
      error == ENOENT ? RunTimeError::kFileNotFound : RunTimeError::kPathFileAccessError,
      path.string() + ": cannot open: " + std::strerror(error));
}

std::FILE* OpenMemory(std::string& bytes, const std::filesystem::path& path) {
  // data() of an empty string is still a valid buffer, and glibc reads size 0 as empty.
  std::FILE* file = ::fmemopen(bytes.data(), bytes.size(), "rb");
  if (file == nullptr) FailOpen(path, errno);
  return file;
}

}  // namespace

TextInputFile::TextInputFile(std::filesystem::path path) : path_(std::move(path)) {
  if (path_ != "-") {
    // Opened without waiting: a FIFO with no writer must not hang the open.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) FailOpen(path_, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
      ::close(fd);
      FailOpen(path_, error);
    }
    if (S_ISREG(info.st_mode)) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      file_ = ::fdopen(fd, "rb");
      if (file_ == nullptr) {
        int error = errno;
        ::close(fd);
        FailOpen(path_, error);
      }
      return;
    }
    ::close(fd);
  }
  bytes_ = ReadWholeInput(path_);
  file_ = OpenMemory(bytes_, path_);
}

TextInputFile::TextInputFile(std::string_view bytes, std::filesystem::path name)
    : path_(std::move(name)) {
  // fmemopen in mode "r" only reads the buffer; a zero size gives an empty stream (an empty
  // view may have no buffer at all).
  static char noBytes[1];
  char* data = bytes.empty() ? noBytes : const_cast<char*>(bytes.data());
  file_ = ::fmemopen(data, bytes.size(), "r");
  if (file_ == nullptr) {
    throw RunTimeError(RunTimeError::kPathFileAccessError,
                       path_.string() + ": cannot open: " + std::strerror(errno));
  }
}

TextInputFile::~TextInputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void TextInputFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

namespace {

// getc that turns a read error into the file's error report.
int Next(std::FILE* file, const std::filesystem::path& path) {
  int c = getc_unlocked(file);  // one thread; the locking getc costs a third of a read
  if (c == EOF && std::ferror(file)) {
    throw RunTimeError(RunTimeError::kDeviceIoError,
                       path.string() + ": cannot read: " + std::strerror(errno));
  }
  return c;
}

void RequireOpen(std::FILE* file, const std::filesystem::path& path) {
  if (file == nullptr) {
    throw RunTimeError(RunTimeError::kPathFileAccessError, path.string() + ": file is closed");
  }
}

// Passes over one line end (CR LF counts as one) whose first character `c` was just read.
void FinishLineEnd(std::FILE* file, const std::filesystem::path& path, int c) {
  if (c == '\r') {
    int after = Next(file, path);
    if (after != '\n' && after != EOF) std::ungetc(after, file);
  }
}

}  // namespace

Real TextInputFile::ReadNumber(bool allowOverflowMark) {
  RequireOpen(file_, path_);
  ++itemNumber_;
  const std::string where = path_.string() + ": item " + std::to_string(itemNumber_) + ": ";
  int c = Next(file_, path_);
  while (IsBlank(c) || IsLineEnd(c)) c = Next(file_, path_);
  if (c == EOF) throw RunTimeError(RunTimeError::kInputPastEnd, where + "end of file reached");
  if (allowOverflowMark && c == '%') c = Next(file_, path_);

  std::string item;
  while (c != EOF && !IsBlank(c) && c != ',' && !IsLineEnd(c)) {
    // Refused as soon as it is too long: an endless item (a device such as /dev/zero)
    // would otherwise be read for ever.
    if (item.size() == kMaxNumberItem) {
      throw RunTimeError(RunTimeError::kTypeMismatch,
                         where + Printable(item, true) + " is longer than " +
                             std::to_string(kMaxNumberItem) + " characters");
    }
    item += static_cast<char>(c);
    c = Next(file_, path_);
  }
  // After the item: blanks, then one comma or one line end.
  while (IsBlank(c)) c = Next(file_, path_);
  if (IsLineEnd(c)) {
    FinishLineEnd(file_, path_, c);
  } else if (c != ',' && c != EOF) {
    std::ungetc(c, file_);
  }

  if (item.empty() || NumberPrefixLength(item) != item.size()) {
    throw RunTimeError(RunTimeError::kTypeMismatch,
                       where + (item.empty() ? std::string("empty item") : Printable(item, false)) +
                           " is not a number");
  }
  Real value = DecimalValue(item);
  if (std::isinf(value)) {
    throw RunTimeError(RunTimeError::kOverflow,
                       where + Printable(item, false) + " is beyond the range of numbers");
  }
  return value;
}

std::string TextInputFile::ReadText() {
  RequireOpen(file_, path_);
  ++itemNumber_;
  const std::string where = path_.string() + ": item " + std::to_string(itemNumber_) + ": ";
  int c = Next(file_, path_);
  while (IsBlank(c)) c = Next(file_, path_);
  if (c == EOF) throw RunTimeError(RunTimeError::kInputPastEnd, where + "end of file reached");
  std::string item;
  while (c != EOF && c != ',' && !IsLineEnd(c)) {
    if (item.size() >= kMaxTextItem) {
      throw RunTimeError(RunTimeError::kTypeMismatch,
                         where + Printable(item, true) + " is longer than " +
                             std::to_string(kMaxTextItem) + " characters");
    }
    item += static_cast<char>(c);
    c = Next(file_, path_);
  }
  if (IsLineEnd(c)) FinishLineEnd(file_, path_, c);
  return item;
}

bool TextInputFile::AtEnd() {
  RequireOpen(file_, path_);
  // Blanks may go: every item drops them. A line end must stay for a text item (an empty
  // line is an empty item), so from the first one the look-ahead is undone by a seek; a
  // stream that cannot seek back (a pipe) loses them, which a number item skips anyway.
  int c = Next(file_, path_);
  while (IsBlank(c)) c = Next(file_, path_);
  if (c == EOF) return true;
  if (!IsLineEnd(c)) {
    std::ungetc(c, file_);
    return false;
  }
  long lineEnd = std::ftell(file_) - 1;
  while (IsBlank(c) || IsLineEnd(c)) c = Next(file_, path_);
  if (c == EOF) return true;
  if (lineEnd < 0 || std::fseek(file_, lineEnd, SEEK_SET) != 0) std::ungetc(c, file_);
  return false;
}

}  // namespace dipole::platform

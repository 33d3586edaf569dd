// Sequential text files. Output lines end in CR LF. Input is read item by item: number items
// end at a blank, a comma or a line end; text items run to a comma or the line end, leading
// blanks dropped, trailing blanks kept.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace dipole::platform {

class TextInputFile {
 public:
  // Missing or unreadable: RunTimeError kFileNotFound / kPathFileAccessError naming the path.
  explicit TextInputFile(std::filesystem::path path);
  // The same reading over `bytes` already in memory (kept alive by the caller); `name`
  // stands for the file in messages.
  TextInputFile(std::string_view bytes, std::filesystem::path name);
  ~TextInputFile();
  TextInputFile(const TextInputFile&) = delete;
  TextInputFile& operator=(const TextInputFile&) = delete;

  // The next number item. At the end of the file: RunTimeError kInputPastEnd; an item that
  // is not a number: RunTimeError kTypeMismatch; both messages name the file and the item.
  // With allowOverflowMark, a leading "%" (a fixed-width field too narrow for its value)
  // is skipped and the number after it read.
  Real ReadNumber(bool allowOverflowMark = false);
  std::string ReadText();  // the next text item; at the end: kInputPastEnd
  bool AtEnd();            // nothing but blanks and line ends remain
  void Close();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  long itemNumber_ = 0;
};

// Creates or replaces a file safely: a regular file (or a symbolic link's target) is written
// to a temporary file beside it and renamed over it by Close(), so a run that dies midway
// leaves the earlier file intact and no temporary behind (also on a signal). A path that
// exists and is not a regular file (a device, a pipe) is written directly. Every write and
// the close are checked: RunTimeError naming the path. Destroyed without Close(): the
// temporary is removed and the earlier file kept.
class TextOutputFile {
 public:
  explicit TextOutputFile(std::filesystem::path path);
  ~TextOutputFile();
  TextOutputFile(const TextOutputFile&) = delete;
  TextOutputFile& operator=(const TextOutputFile&) = delete;

  void WriteLine(const std::string& text);  // text, then CR LF
  void Close();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path target_;     // what gets replaced (the link's target for a link)
  std::filesystem::path temporary_;  // empty when written directly
  std::FILE* file_ = nullptr;
};

}  // namespace dipole::platform

#include "app/progress_bar.h"

#include <unistd.h>

#include <string>

namespace dipole::app {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(const char* label, int total, std::FILE* out)
    : label_(label), total_(total), out_(::isatty(fileno(out)) ? out : nullptr) {}

void ProgressBar::Finish() {
  if (drawn_) std::fputc('\n', out_);
  drawn_ = false;
}

void ProgressBar::Show(int done) {
  if (out_ == nullptr || total_ <= 0) return;
  const int filled = done * kBarWidth / total_;
  std::string line(1, '\r');
  line.append(label_).append(" [");
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
  line.append("] ").append(std::to_string(done)).append("/").append(std::to_string(total_));
  std::fputs(line.c_str(), out_);
  std::fflush(out_);
  drawn_ = true;
}

}  // namespace dipole::app

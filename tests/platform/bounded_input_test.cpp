// Inputs that are not regular files: read once, whole, within bounds, never waited on for ever.
#include "platform/bounded_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "support/hang_guard.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Hands back the text of the RunTimeError that the action throws, so a test can compare the whole
// message. An action that throws nothing records a failure and yields an empty string; any other
// exception type passes through.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

// These values reappear in the expected messages: 1 << 20 is the 1048576 bytes and 300ms the "300
// ms" in the texts below, so change them together.
InputLimits Small() {
  InputLimits limits;
  limits.maxBytes = 1 << 20;
  limits.maxLines = 1000;
  limits.wait = 300ms;
  return limits;
}

// A pipe fed by a thread with `chunk` until its reader goes away.
class EndlessPipe {
 public:
  explicit EndlessPipe(std::string chunk) {
    EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0);
    // The thread takes its own copy of chunk, since the constructor's parameter is gone when the
    // constructor returns.
    writer_ = std::thread([this, chunk] {
      sigset_t pipe;  // EPIPE, not a SIGPIPE, once the reader has gone
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      // A full pipe blocks this write, so the thread rests until the reader drains some bytes or
      // closes its end.
      while (::write(ends_[1], chunk.data(), chunk.size()) > 0) {
      }
    });
  }
  // The order matters. Closing the read end first wakes a writer blocked on a full pipe; joining
  // before that could hang. The write end is closed only after the join, so the thread never
  // writes to a descriptor number already given away.
  ~EndlessPipe() {
    ::close(ends_[0]);  // the writer's next write fails
    writer_.join();
    ::close(ends_[1]);
  }
  // The path names this process's own descriptor, so it is usable only while the object lives.
  fs::path Path() const { return "/dev/fd/" + std::to_string(ends_[0]); }

 private:
  int ends_[2] = {-1, -1};
  std::thread writer_;
};

TEST(BoundedInput, AFifoWithNoWriterIsAnErrorAfterTheWait) {
  const fs::path fifo = testing::FreshTempDir() / "GAUSS32.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testing::WithinHangGuard([&] {
    EXPECT_EQ(ErrorOf([&] { ReadWholeInput(fifo, Small()); }),
              fifo.string() + ": the input did not end within 300 ms; not waiting longer");
  });
}

TEST(BoundedInput, AFifoIsReadWholeOnceItsWriterCloses) {
  const fs::path fifo = testing::FreshTempDir() / "HDWRE.CFG";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    // Opening for writing blocks until a reader has the FIFO open, so no bytes are sent too early.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ::write(fd, "12\n640\n", 7);
    // The pause leaves the FIFO empty but still open for writing; a reader that took this for the
    // end would lose "480".
    std::this_thread::sleep_for(50ms);
    ::write(fd, "480\n", 4);
    ::close(fd);
  });
  testing::WithinHangGuard([&] { EXPECT_EQ(ReadWholeInput(fifo), "12\n640\n480\n"); });
  writer.join();
}

TEST(BoundedInput, EndlessInputsStopAtTheirBound) {
  testing::WithinHangGuard([] {
    {
      // Every byte is a line here, so 1000 lines are passed long before 1048576 bytes.
      EndlessPipe blankLines("\n");  // yes ''
      EXPECT_EQ(ErrorOf([&] { ReadWholeInput(blankLines.Path(), Small()); }),
                blankLines.Path().string() + ": more than 1000 lines; not read further");
    }
    {
      // Without a line end the line bound never applies, which leaves the byte bound to stop the
      // read.
      EndlessPipe longLine("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
      EXPECT_EQ(ErrorOf([&] { ReadWholeInput(longLine.Path(), Small()); }),
                longLine.Path().string() + ": longer than 1048576 bytes; not read further");
    }
    EXPECT_EQ(ErrorOf([] { ReadWholeInput("/dev/zero", Small()); }),
              "/dev/zero: longer than 1048576 bytes; not read further");
  });
  // A sparse regular file of a terabyte is refused at the bound, not read into memory; one
  // of many short lines is read whole (the line bound is for streams).
  const fs::path dir = testing::FreshTempDir();
  {
    std::ofstream(dir / "sparse.s1p") << "";
    ASSERT_EQ(::truncate((dir / "sparse.s1p").c_str(), off_t{1} << 40), 0);
  }
  EXPECT_EQ(ErrorOf([&] { ReadWholeInput(dir / "sparse.s1p", Small()); }),
            (dir / "sparse.s1p").string() + ": longer than 1048576 bytes; not read further");
  std::ofstream(dir / "lines.txt") << std::string(5000, '\n');
  EXPECT_EQ(ReadWholeInput(dir / "lines.txt", Small()).size(), 5000u);
}

TEST(BoundedInput, DashIsTheStandardInput) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // Ten bytes fit in the pipe's buffer, so the write finishes with no reader yet; closing the
  // write end then gives the reader its end of input.
  ASSERT_EQ(::write(ends[1], "from stdin", 10), 10);
  ::close(ends[1]);
  // Descriptor 0 is shared by the whole process, so it is saved here and put back before the
  // result is checked.
  int savedIn = ::dup(0);
  ::dup2(ends[0], 0);
  std::string bytes;
  testing::WithinHangGuard([&] { bytes = ReadWholeInput("-", Small()); });
  ::dup2(savedIn, 0);
  ::close(savedIn);
  ::close(ends[0]);
  EXPECT_EQ(bytes, "from stdin");
}

TEST(BoundedInput, MissingFilesAndDirectoriesAreNamed) {
  const fs::path dir = testing::FreshTempDir();
  try {
    ReadWholeInput(dir / "none");
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), RunTimeError::kFileNotFound);
  }
  EXPECT_EQ(ErrorOf([&] { ReadWholeInput(dir); }), dir.string() + ": cannot open: Is a directory");
}

TEST(BoundedInput, TheItemReaderTakesAPipeOnce) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  ASSERT_EQ(::write(ends[1], "12, 640\r\n480\r\n\r\n", 16), 16);
  ::close(ends[1]);
  TextInputFile piped("/dev/fd/" + std::to_string(ends[0]));
  EXPECT_EQ(piped.ReadNumber(), 12);
  EXPECT_EQ(piped.ReadNumber(), 640);
  EXPECT_FALSE(piped.AtEnd());  // the look-ahead over a line end is undone in memory
  EXPECT_EQ(piped.ReadNumber(), 480);
  // The blank line left after 480 holds no item, so it counts as the end.
  EXPECT_TRUE(piped.AtEnd());
  ::close(ends[0]);
}

TEST(BoundedInput, TheItemReaderOpensAFifoWithoutWaitingForAWriter) {
  const fs::path fifo = testing::FreshTempDir() / "KERVANO.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer comes a little later and writes the whole input.
  std::thread writer([&] {
    std::this_thread::sleep_for(100ms);
    int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ::write(fd, "7\r\n", 3);
    ::close(fd);
  });
  testing::WithinHangGuard([&] {
    // With the writer still asleep, a non-blocking read of the FIFO would return 0 bytes, just
    // like an end of input; that must not be taken for an empty file.
    TextInputFile file(fifo);
    EXPECT_EQ(file.ReadNumber(), 7);
  });
  writer.join();
}

}  // namespace
}  // namespace dipole::platform

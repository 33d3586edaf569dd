// Whether two paths name one file, however they are spelled, for names that exist and names
// that do not exist yet; and which paths name an open stream.
#include "platform/output_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/paths.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

// Two spellings and whether they must count as one file. Both SameFile and FirstSharedFile are
// held to the same answer.
struct Pair {
  const char* name;
  fs::path a;
  fs::path b;
  bool same;
};

// In `dir`: sub/ and a link to it, links (some dangling until the targets are made) and a
// hard link. The targets are t.dat and n.dat; `makeTargets` creates them.
std::vector<Pair> Pairs(const fs::path& dir) {
  fs::create_directories(dir / "sub");
  fs::create_directory_symlink("sub", dir / "sublink");
  fs::create_symlink("t.dat", dir / "l1");
  fs::create_symlink(dir / "t.dat", dir / "l2");
  fs::create_symlink("l1", dir / "l3");
  // A relative link is read from the directory it lies in, so from sub/ this leads to t.dat in
  // `dir`, the file l1 and l2 also lead to.
  fs::create_symlink("../t.dat", dir / "sub" / "up");
  std::ofstream(dir / "e.dat") << "e";
  // The file must exist before it can get a second name. No link can be followed from one name to
  // the other, so the match has to come from the file itself.
  fs::create_hard_link(dir / "e.dat", dir / "hard.dat");
  // Spells `dir` from the current directory, which gives the pairs a relative form of the same
  // place.
  const fs::path relative = fs::relative(dir, fs::current_path());
  return {
      {"relative and absolute", relative / "n.dat", dir / "n.dat", true},
      {"./ and absolute", fs::path(".") / relative / "n.dat", dir / "n.dat", true},
      {"sub/.. and absolute", dir / "sub" / ".." / "n.dat", dir / "n.dat", true},
      {"a linked directory", dir / "sublink" / "n.dat", dir / "sub" / "n.dat", true},
      {"a link and its target", dir / "l1", dir / "t.dat", true},
      {"two links to one target", dir / "l1", dir / "l2", true},
      {"a chain of links", dir / "l3", relative / "t.dat", true},
      {"a relative link from another directory", dir / "sub" / "up", dir / "l2", true},
      {"a hard link", dir / "hard.dat", dir / "e.dat", true},
      {"one existing file spelled twice", dir / "e.dat", dir / "sub" / ".." / "e.dat", true},
      {"two names", dir / "n.dat", dir / "t.dat", false},
      {"one name in two directories", dir / "n.dat", dir / "sub" / "n.dat", false},
      {"a link and another name", dir / "l1", dir / "n.dat", false},
      {"an existing and a new file", dir / "e.dat", dir / "n.dat", false},
      {"a device twice", "/dev/null", "/dev/null", false},  // both may take output
  };
}

TEST(OutputTarget, PairsSpelledDifferentlyAreOneFileWhetherOrNotTheyExist) {
  for (bool exist : {false, true}) {
    // Pairs makes its links anew in each round, and create_symlink throws if the name is taken, so
    // each round needs an empty directory.
    const fs::path dir = testing::FreshTempDir();
    const std::vector<Pair> pairs = Pairs(dir);
    // In the first round l1, l2, l3 and sub/up dangle and the comparison has only names to go by;
    // now the same pairs are compared as real files. e.dat exists in both rounds.
    if (exist) {
      for (const char* name : {"t.dat", "n.dat", "sub/n.dat"}) std::ofstream(dir / name) << "x";
    }
    for (const Pair& pair : pairs) {
      SCOPED_TRACE(std::string(pair.name) + (exist ? ", existing" : ", not existing"));
      EXPECT_EQ(SameFile(ResolveOutputTarget(pair.a), ResolveOutputTarget(pair.b)), pair.same);
      // The answer must not depend on which path is named first.
      EXPECT_EQ(SameFile(ResolveOutputTarget(pair.b), ResolveOutputTarget(pair.a)), pair.same);
      // Two outputs and no inputs: outputs are also checked against each other, not just against
      // the inputs.
      const std::optional<std::string> clash =
          FirstSharedFile({{"--data", pair.a}, {"--csv", pair.b}}, {});
      EXPECT_EQ(clash.has_value(), pair.same) << clash.value_or("");
    }
  }
}

TEST(OutputTarget, AnOutputOnAnInputIsNamedWithBoth) {
  const fs::path dir = testing::FreshTempDir();
  std::ofstream(dir / "GAUSS32.DAT") << "rule";
  std::ofstream(dir / "KERVANO.DAT") << "results";
  fs::create_symlink("GAUSS32.DAT", dir / "rule-link");
  // --data names a new file and clashes with nothing. --graph reaches the rule file through the
  // link, so the results file, listed first, has to be passed over.
  EXPECT_EQ(FirstSharedFile({{"--data", dir / "out.dat"}, {"--graph", dir / "rule-link"}},
                            {{"the results file", dir / "KERVANO.DAT"},
                             {"the rule file", dir / "GAUSS32.DAT"}}),
            "--graph would overwrite the rule file (" + (dir / "GAUSS32.DAT").string() + ")");
  // The message repeats the input's path as it was given, with the "." still in it, not the
  // resolved form.
  EXPECT_EQ(
      FirstSharedFile({{"--graph", dir / "KERVANO.DAT"}}, {{"--data", dir / "." / "KERVANO.DAT"}}),
      "--graph would overwrite --data (" + (dir / "." / "KERVANO.DAT").string() + ")");
  EXPECT_EQ(FirstSharedFile({{"--data", dir / "a"}, {"--csv", dir / "b"}},
                            {{"the rule file", dir / "GAUSS32.DAT"}}),
            std::nullopt);
}

TEST(OutputTarget, PathsOfOpenStreamsNameTheirDescriptor) {
  const fs::path dir = testing::FreshTempDir();
  fs::create_symlink("/dev/stderr", dir / "to-stderr");
  // The descriptor's number is known only after the open, so the paths below are built from it.
  int fd = ::open((dir / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string own = std::to_string(fd);
  // Here fd is the descriptor a path stands for, or -1 if it names no open stream. The log's own
  // name gives -1 although the file is open, and so does /dev/null.
  struct Case {
    fs::path path;
    int fd;
  } cases[] = {{"-", 1},
               {"/dev/stdout", 1},
               {"/dev/stderr", 2},
               {dir / "to-stderr", 2},
               {"/dev/fd/" + own, fd},
               {"/proc/self/fd/" + own, fd},
               {"/proc/" + std::to_string(::getpid()) + "/fd/" + own, fd},
               {dir / "log", -1},
               {"/dev/null", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveOutputTarget(c.path).streamFd, c.fd) << c.path;
  }
  // The same "-" gave descriptor 1 as an output; its meaning depends on the direction.
  EXPECT_EQ(ResolveInputTarget("-").streamFd, 0);
  // The stream is the file it writes to: it clashes with that file's name.
  EXPECT_TRUE(SameFile(ResolveOutputTarget("/dev/fd/" + own), ResolveOutputTarget(dir / "log")));
  ::close(fd);
}

}  // namespace
}  // namespace dipole::platform

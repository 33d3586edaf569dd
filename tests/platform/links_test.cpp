// Writes through symbolic links, followed in one place (platform/output_target.h): the chain
// is followed to its end, also when that end does not exist yet, and the picture writer keeps
// a dangling link a link.
#include <gtest/gtest.h>

#include "platform/framebuffer_graphics.h"
#include "platform/output_target.h"
#include "platform/png_writer.h"
#include "platform/runtime_error.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

TEST(Links, AChainOfRelativeAndAbsoluteLinksIsFollowedToItsEnd) {
  const fs::path dir = testing::FreshTempDir();
  fs::create_directories(dir / "a" / "b");
  fs::create_symlink("b/final.dat", dir / "a" / "second");  // relative to its own directory
  fs::create_symlink(dir / "a" / "second", dir / "first");  // absolute
  EXPECT_EQ(ResolveOutputTarget(dir / "first").final, dir / "a" / "b" / "final.dat");
  EXPECT_EQ(ResolveOutputTarget(dir / "plain.dat").final, dir / "plain.dat");
}

TEST(Links, ALoopIsAnErrorNamingThePath) {
  const fs::path dir = testing::FreshTempDir();
  fs::create_symlink("two", dir / "one");
  fs::create_symlink("one", dir / "two");
  try {
    ResolveOutputTarget(dir / "one");
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_NE(std::string(error.what()).find((dir / "one").string()), std::string::npos);
  }
}

TEST(Links, APictureThroughADanglingLinkLeavesTheLinkAndCreatesItsTarget) {
  const fs::path dir = testing::FreshTempDir();
  fs::create_directory(dir / "pictures");
  fs::create_symlink("pictures/graph.png", dir / "link.png");
  FramebufferGraphics graphics;
  graphics.SetScreenMode(1);
  graphics.DrawLine(0, 0, 10, 10, 0xFFFF);
  WritePng(graphics.Pixels(), dir / "link.png");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.png")));
  EXPECT_TRUE(fs::is_regular_file(dir / "pictures" / "graph.png"));
}

}  // namespace
}  // namespace dipole::platform

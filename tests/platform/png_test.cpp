// The PNG of the graphics screen: decoded pixel for pixel, and written safely.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/framebuffer_graphics.h"
#include "platform/png_writer.h"
#include "platform/runtime_error.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

// An unreadable file leaves the sizes at zero and grey empty, so the size checks of the tests fail
// as well and no pixel is looked up.
struct Decoded {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_uint_32 format = 0;
  std::vector<unsigned char> grey;
};

// Decodes as stored (no conversion), so the format check sees what the file holds.
Decoded Decode(const fs::path& path) {
  png_image image;
  // libpng's simplified reader wants the struct zeroed and its version set before the first call;
  // leftover stack bytes in its opaque pointer would make it refuse.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Decoded decoded;
  // This step reads only the header. ADD_FAILURE is used because an ASSERT cannot leave a function
  // that returns a value.
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return decoded;
  }
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.format = image.format;
  // The size follows from the header just read: a grey 640 x 480 picture takes 307200 bytes.
  decoded.grey.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 means rows packed without padding, which the index y * width + x in the pixel
  // test depends on.
  if (!png_image_finish_read(&image, nullptr, decoded.grey.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
  }
  return decoded;
}

// The box touches all four edges, so a shifted or cut row shows. The styles give dashed runs, and
// the last line is a single pixel. In mode 1, 320 columns wide, the slanted line ends beyond the
// right edge.
FramebufferGraphics Picture(int16_t mode) {
  FramebufferGraphics graphics;
  graphics.SetScreenMode(mode);
  graphics.DrawBox(0, 0, graphics.Pixels().width() - 1, graphics.Pixels().height() - 1);
  graphics.DrawLine(3, 5, 600, 190, 0xCCCC);
  graphics.DrawLine(317, 2, 317, 197, 0x1111);
  graphics.DrawLine(10, 150, 10, 150, kStyleSolid);
  return graphics;
}

TEST(WritePng, DecodesToTheFramebufferPixelForPixel) {
  for (int16_t mode : std::initializer_list<int16_t>{1, 3, 9, 12}) {
    FramebufferGraphics graphics = Picture(mode);
    const Framebuffer& frame = graphics.Pixels();
    fs::path path = testing::FreshTempDir() / "graph.png";
    WritePng(frame, path);

    Decoded decoded = Decode(path);
    EXPECT_EQ(decoded.format, static_cast<png_uint_32>(PNG_FORMAT_GRAY));
    // The sizes are asserted, not just expected, because the loop below indexes grey by the
    // frame's width and height.
    ASSERT_EQ(decoded.width, static_cast<png_uint_32>(frame.width()));
    ASSERT_EQ(decoded.height, static_cast<png_uint_32>(frame.height()));
    ASSERT_EQ(decoded.grey.size(), frame.Data().size());
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        // Only full white and full black pass. With 320 columns, pixel (5, 2) is byte 2 * 320 + 5
        // = 645.
        ASSERT_EQ(decoded.grey[static_cast<std::size_t>(y) * frame.width() + x],
                  frame.Lit(x, y) ? 255 : 0)
            << "mode " << mode << " at " << x << "," << y;
      }
    }
  }
}

TEST(WritePng, ReplacesAnEarlierFileAndLeavesNoTemporary) {
  fs::path dir = testing::FreshTempDir();
  fs::path path = dir / "graph.png";
  // The stream is a temporary, closed at the end of the statement, so the old bytes are in the
  // file before WritePng runs.
  std::ofstream(path) << "old contents";
  WritePng(Picture(9).Pixels(), path);
  EXPECT_EQ(Decode(path).height, 350u);
  std::vector<fs::path> entries(fs::directory_iterator(dir), fs::directory_iterator{});
  // Comparing the whole listing catches a leftover under whatever name it has.
  EXPECT_EQ(entries, std::vector<fs::path>{path});
}

TEST(WritePng, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  fs::path dir = testing::FreshTempDir();
  fs::create_directory(dir / "real");
  fs::path target = dir / "real" / "picture.png";
  std::ofstream(target) << "old";
  fs::create_symlink(target, dir / "link.png");
  WritePng(Picture(1).Pixels(), dir / "link.png");
  // symlink_status looks at the link itself, where status would follow it to the target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.png")));
  EXPECT_EQ(Decode(target).width, 320u);
}

TEST(WritePng, WritesStraightIntoADevice) {
  EXPECT_NO_THROW(WritePng(Picture(12).Pixels(), "/dev/null"));
}

TEST(WritePng, AFailureIsARunTimeErrorNamingThePathAndKeepsTheEarlierFile) {
  fs::path dir = testing::FreshTempDir();
  // These two fail for root as well: a directory that does not exist, and a path that is itself a
  // directory.
  std::vector<fs::path> bad = {dir / "missing" / "graph.png", dir};
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir / "locked");
    std::ofstream(dir / "locked" / "graph.png") << "old";
    // Without write permission no entry can be created or renamed here, yet the old file can still
    // be read for the check at the end.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    bad.push_back(dir / "locked" / "graph.png");
  }
  for (const fs::path& path : bad) {
    try {
      WritePng(Picture(9).Pixels(), path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const RunTimeError& error) {
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
  }
  if (::geteuid() != 0) {
    std::ifstream old(dir / "locked" / "graph.png");
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "old");
    // Write permission comes back so that the directory's contents can be deleted later.
    fs::permissions(dir / "locked", fs::perms::owner_all);
  }
}

TEST(WritePng, AScreenNeverSwitchedToGraphicsIsAnError) {
  fs::path path = testing::FreshTempDir() / "graph.png";
  EXPECT_THROW(WritePng(Framebuffer(), path), RunTimeError);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace dipole::platform

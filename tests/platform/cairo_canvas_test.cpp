// The Cairo canvas: the PNG it encodes decodes to the asked size and to what was drawn, the
// same drawing gives the same bytes, the SVG is a well-formed document.
#include "platform/cairo_canvas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "support/paths.h"

namespace dipole::platform {
namespace {

struct Rgb {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<unsigned char> pixels;  // RGB, row after row
  unsigned char At(png_uint_32 x, png_uint_32 y, int channel) const {
    return pixels[(static_cast<std::size_t>(y) * width + x) * 3 +
                  static_cast<std::size_t>(channel)];
  }
};

Rgb DecodePng(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Rgb decoded;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return decoded;
  }
  image.format = PNG_FORMAT_RGB;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode: " << image.message;
  }
  return decoded;
}

void Scene(VectorCanvas& canvas) {
  canvas.SetColour({0, 0, 1, 1});
  canvas.Rectangle(20, 10, 40, 30);  // x 20..60, y 10..40
  canvas.Fill();
  canvas.SetColour(Grey(0));
  canvas.SetLineWidth(2);
  canvas.SetDash({4, 2});
  canvas.Circle(150, 50, 30);
  canvas.Stroke();
  // A clip keeps the red square to the lower half of its area.
  canvas.Save();
  canvas.Rectangle(200, 60, 60, 30);
  canvas.Clip();
  canvas.SetColour({1, 0, 0, 1});
  canvas.Rectangle(200, 30, 60, 60);
  canvas.Fill();
  canvas.Restore();
}

TEST(CairoCanvas, PngDecodesToTheSizeAndThePixelsDrawn) {
  std::string bytes = RenderVector(VectorFormat::kPng, 300.5, 100, Scene);
  Rgb image = DecodePng(bytes);
  ASSERT_EQ(image.width, 301u);  // a part pixel is a whole one
  ASSERT_EQ(image.height, 100u);
  // Blue inside the filled rectangle, white page outside.
  EXPECT_EQ(image.At(40, 25, 0), 0);
  EXPECT_EQ(image.At(40, 25, 2), 255);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(image.At(5, 5, c), 255);
  // Red only where the clip allowed it.
  EXPECT_EQ(image.At(230, 75, 0), 255);
  EXPECT_EQ(image.At(230, 75, 1), 0);
  EXPECT_EQ(image.At(230, 45, 1), 255);
}

TEST(CairoCanvas, SameDrawingGivesTheSameBytes) {
  for (VectorFormat format : {VectorFormat::kPng, VectorFormat::kSvg}) {
    EXPECT_EQ(RenderVector(format, 300, 100, Scene), RenderVector(format, 300, 100, Scene));
  }
}

TEST(CairoCanvas, SvgIsAWellFormedDocumentOfTheAskedSize) {
  std::string bytes = RenderVector(VectorFormat::kSvg, 300, 100, Scene);
  auto dir = testing::FreshTempDir();
  std::ofstream(dir / "scene.svg", std::ios::binary) << bytes;
  // An XML parser, not a string search: Python's ElementTree reads the whole file.
  std::ofstream(dir / "check.py") << R"(import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == '{http://www.w3.org/2000/svg}svg', root.tag
assert root.get('width') == '300px' and root.get('height') == '100px', root.attrib
paths = root.findall('.//{http://www.w3.org/2000/svg}path')
assert len(paths) >= 3, len(paths)
)";
  std::string command =
      "python3 " + (dir / "check.py").string() + " " + (dir / "scene.svg").string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(CairoCanvas, FormatFollowsTheNameEnding) {
  struct Case {
    const char* name;
    VectorFormat format;
  };
  for (const Case& c :
       {Case{"swr.svg", VectorFormat::kSvg}, Case{"dir/SWR.SVG", VectorFormat::kSvg},
        Case{"swr.png", VectorFormat::kPng}, Case{"svg", VectorFormat::kPng},
        Case{"swr.svg.png", VectorFormat::kPng}, Case{"swr", VectorFormat::kPng}}) {
    EXPECT_EQ(FormatForPath(c.name), c.format) << c.name;
  }
}

TEST(CairoCanvas, RefusesAnEmptyOrHugePictureAndASecondFinish) {
  EXPECT_THROW(CairoCanvas(VectorFormat::kPng, 0, 100), RunTimeError);
  EXPECT_THROW(CairoCanvas(VectorFormat::kSvg, 100, -1), RunTimeError);
  EXPECT_THROW(CairoCanvas(VectorFormat::kPng, 16385, 10), RunTimeError);
  EXPECT_THROW(CairoCanvas(VectorFormat::kPng, 10000, 10000), RunTimeError);
  EXPECT_THROW(CairoCanvas(VectorFormat::kPng, std::nan(""), 10), RunTimeError);
  CairoCanvas canvas(VectorFormat::kPng, 10, 10);
  EXPECT_FALSE(canvas.Finish().empty());
  EXPECT_THROW(canvas.Finish(), RunTimeError);
}

}  // namespace
}  // namespace dipole::platform

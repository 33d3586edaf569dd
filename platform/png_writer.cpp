// The framebuffer as an 8-bit greyscale PNG. libpng's simplified API encodes into memory,
// so no setjmp is needed and every byte that reaches the disk goes through checked writes.
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "platform/safe_output.h"

namespace dipole::platform {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(int number, const fs::path& path, const std::string& what) {
  throw RunTimeError(number, path.string() + ": " + what);
}

std::vector<unsigned char> EncodePng(const Framebuffer& pixels, const fs::path& path) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    Fail(RunTimeError::kIllegalFunctionCall, path, "no graphics screen to write");
  }
  std::vector<unsigned char> grey(pixels.Data().size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = pixels.Data()[i] != 0 ? 255 : 0;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width());
  image.height = static_cast<png_uint_32>(pixels.height());
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // The first call measures, the second encodes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, grey.data(), 0, nullptr)) {
    Fail(RunTimeError::kDeviceIoError, path, std::string("PNG encoding: ") + image.message);
  }
  std::vector<unsigned char> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, grey.data(), 0, nullptr)) {
    Fail(RunTimeError::kDeviceIoError, path, std::string("PNG encoding: ") + image.message);
  }
  encoded.resize(size);
  return encoded;
}

}  // namespace

std::string PngBytes(const Framebuffer& pixels, const fs::path& path) {
  const std::vector<unsigned char> bytes = EncodePng(pixels, path);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WritePng(const Framebuffer& pixels, const fs::path& path) {
  WriteOutputFile(path, PngBytes(pixels, path));
}

}  // namespace dipole::platform

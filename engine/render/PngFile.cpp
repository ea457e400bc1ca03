/*
 * Converts between PNG files and plain RGBA byte vectors through libpng's simplified API. Writing
 * encodes the whole picture in memory before the file is touched, so an encoding failure leaves
 * the file as it was.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstring>

#include "engine/storage/AtomicFile.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // Four bytes per pixel: 2 x 3 needs exactly 24. The casts come before the multiplication so that
  // large sizes don't overflow int.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return fail("the picture has no pixels or the wrong number of them");
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports in size how many bytes the PNG takes; the second call
  // fills a buffer of that length.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    return fail(std::string("libpng: ") + image.message);
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
    return fail(std::string("libpng: ") + image.message);
  }
  bytes.resize(size);
  if (!WriteFileAtomically(file, bytes, false)) return fail("cannot write " + file.string());
  return true;
}

bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Set after begin_read, which fills in the file's own format, and before PNG_IMAGE_SIZE, which
  // depends on it.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace engine

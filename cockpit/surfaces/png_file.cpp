// PNG files of rendered frames, written and read with libpng. A picture is written beside its
// target under a temporary name and renamed into place only once every byte is on disk, so a
// failed write leaves an earlier picture as it was and nothing new behind.
#include "cockpit/surfaces/png_file.h"

#include <errno.h>
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "tools/authoring/regular_file.h"
#include "tools/authoring/replace_file.h"
#include "tools/authoring/standard_streams.h"

namespace {

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

// What the write callbacks need: the replacement being written (none: standard output), and the
// system's reason once a write fails.
struct PngSink {
  Replacement* replacement;
  std::string* reason;
};

// libpng reports errors by longjmp; the message is kept for the caller before the jump, unless a
// write callback has already kept the system's reason, which says more.
void recordError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  if (reason->empty()) {
    *reason = message;
  }
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, size_t length) {
  auto& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
  if (sink.replacement == nullptr) {
    std::string why;
    if (!writeRawStandardOutput(reinterpret_cast<const char*>(data), length, &why)) {
      *sink.reason = why;
      png_error(png, sink.reason->c_str());
    }
    return;
  }
  if (!writeReplacement(sink.replacement, data, length, sink.reason)) {
    png_error(png, sink.reason->c_str());
  }
}

// Every write goes straight to the file; the replacement flushes it to the disk at its end.
void flushBytes(png_structp) {}

constexpr int pngCompressionLevel = 2;

// Encodes the picture a band of rows at a time into the replacement; false with the reason when
// libpng or a write fails.
bool encodePng(Replacement* replacement, const Picture& picture, std::string* reason) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, reason, recordError, ignoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *reason = "out of memory";
    return false;
  }
  PngSink sink{replacement, reason};
  const int rows = bandRows(picture.width());
  RgbFrame band(picture.width(), rows);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, writeBytes, flushBytes);
  // Chosen by measurement on frames and page sheets: zlib's level 2 with every row filtered
  // against the row above encodes a frame about four times as fast as libpng's defaults (level 6,
  // each row's filter chosen by trying all five) and a sheet about four times as fast, for files
  // about 1.7 times as large; level 1 is hardly faster and some 10% larger, no filter larger
  // still where the picture is scaled.
  png_set_compression_level(png, pngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(picture.width()) * 3;
  for (int top = 0; top < picture.height(); top += rows) {
    const int height = std::min(rows, picture.height() - top);
    if (height != band.height) {
      band = RgbFrame(picture.width(), height);
    }
    band.top = top;
    picture.paintRows(band);
    for (int row = 0; row < height; ++row) {
      png_write_row(png, &band.pixels[stride * static_cast<size_t>(row)]);
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string systemReason() {
  return strerror(errno);
}

}  // namespace

bool writePng(const std::string& path, const Picture& picture, std::string* error,
              const std::string& shownAs) {
  const std::string shown = !shownAs.empty() ? shownAs : path.empty() ? "''" : path;
  if (picture.width() <= 0 || picture.height() <= 0) {
    *error = "cannot write an empty frame to " + shown;
    return false;
  }
  std::string reason;
  if (path == standardOutputName) {
    // A picture on a terminal is noise that can upset it; into a pipe or a file it is wanted.
    if (isatty(STDOUT_FILENO) == 1) {
      *error =
          "standard output is a terminal, where a picture is only noise: redirect it to a "
          "file or a program (> picture.png, | display), or name a file with -o";
      return false;
    }
    if (!encodePng(nullptr, picture, &reason)) {
      *error = "cannot write the picture to standard output: " + reason;
      return false;
    }
    return true;
  }
  Replacement replacement;
  if (!beginReplacement(path, &replacement, &reason)) {
    *error = "cannot create " + shown + ": " + replacement.why;
    return false;
  }
  if (!encodePng(&replacement, picture, &reason)) {
    abandonReplacement(&replacement);
    *error = "cannot write " + shown + ": " + reason;
    return false;
  }
  if (!commitReplacement(&replacement, &reason)) {
    *error = "cannot write " + shown + ": " + reason;
    return false;
  }
  return true;
}

bool readPng(const std::string& path, RgbFrame* frame, std::string* error) {
  RegularFile opened = openRegularFile(path);
  if (opened.fault == FileFault::missing || opened.fault == FileFault::cannotOpen) {
    *error = "cannot open " + path + ": " + opened.reason;
    return false;
  }
  if (opened.fault != FileFault::none) {
    *error = "cannot read " + path + ": " + opened.reason;
    return false;
  }
  FilePointer file(fdopen(static_cast<int>(opened.handle), "rb"));
  if (!file) {
    *error = "cannot read " + path + ": " + systemReason();
    closeRegularFile(&opened);
    return false;
  }
  std::string reason;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &reason, recordError, ignoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "out of memory reading " + path;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    *error = "cannot read " + path + ": " + reason;
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  RgbFrame result(width, height);
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int row = 0; row < height; ++row) {
    png_read_row(png, &result.pixels[stride * static_cast<size_t>(row)], nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *frame = std::move(result);
  return true;
}

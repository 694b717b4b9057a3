// PNG files of rendered frames, written and read with libpng. A picture is written beside its
// target under a temporary name and renamed into place only once every byte is on disk, so a
// failed write leaves an earlier picture as it was and nothing new behind.
#include "sim/surfaces/png_file.h"

#include <errno.h>
#include <fcntl.h>
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

// What the write callbacks need: the stream, and the system's reason once a call fails.
struct PngSink {
  FILE* file;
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

void failWithErrno(png_structp png, PngSink& sink) {
  *sink.reason = errno != 0 ? strerror(errno) : "the write failed";
  png_error(png, sink.reason->c_str());
}

void writeBytes(png_structp png, png_bytep data, size_t length) {
  auto& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
  errno = 0;
  if (fwrite(data, 1, length, sink.file) != length) {
    failWithErrno(png, sink);
  }
}

void flushBytes(png_structp png) {
  auto& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
  errno = 0;
  if (fflush(sink.file) != 0) {
    failWithErrno(png, sink);
  }
}

// Encodes the frame into an open stream; false with the reason when libpng or a write fails.
bool encodePng(FILE* file, const RgbFrame& frame, std::string* reason) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, reason, recordError, ignoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *reason = "out of memory";
    return false;
  }
  PngSink sink{file, reason};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, writeBytes, flushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(frame.width) * 3;
  for (int row = 0; row < frame.height; ++row) {
    png_write_row(png, &frame.pixels[stride * static_cast<size_t>(row)]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string systemReason() {
  return strerror(errno);
}

// Makes a new file beside `target` under a name of its own (".NAME.PID-N.tmp"), with the
// permissions a new file gets from the umask. Gives -1 with the reason when none can be made.
int createBeside(const std::filesystem::path& target, std::string* temporary, std::string* reason) {
  static unsigned attempt = 0;
  const std::filesystem::path folder = target.parent_path();
  for (int tries = 0; tries < 100; ++tries) {
    const std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) +
                             "-" + std::to_string(++attempt) + ".tmp";
    *temporary = (folder / name).string();
    const int descriptor =
        open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor >= 0 || errno != EEXIST) {
      if (descriptor < 0) {
        *reason = systemReason();
      }
      return descriptor;
    }
  }
  *reason = "no free temporary name";
  return -1;
}

// Writes the encoded frame to the temporary file and makes sure it is all on disk.
bool fillTemporary(int descriptor, const RgbFrame& frame, std::string* reason) {
  FilePointer file(fdopen(descriptor, "wb"));
  if (!file) {
    *reason = systemReason();
    close(descriptor);
    return false;
  }
  if (!encodePng(file.get(), frame, reason)) {
    return false;
  }
  errno = 0;
  if (fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0) {
    *reason = systemReason();
    return false;
  }
  FILE* stream = file.release();
  if (fclose(stream) != 0) {
    *reason = systemReason();
    return false;
  }
  return true;
}

}  // namespace

bool writePng(const std::string& path, const RgbFrame& frame, std::string* error) {
  if (frame.width <= 0 || frame.height <= 0) {
    *error = "cannot write an empty frame to " + path;
    return false;
  }
  std::string temporary;
  std::string reason;
  const int descriptor = createBeside(std::filesystem::path(path), &temporary, &reason);
  if (descriptor < 0) {
    *error = "cannot create " + path + ": " + reason;
    return false;
  }
  if (!fillTemporary(descriptor, frame, &reason)) {
    unlink(temporary.c_str());
    *error = "cannot write " + path + ": " + reason;
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    reason = systemReason();
    unlink(temporary.c_str());
    *error = "cannot write " + path + ": " + reason;
    return false;
  }
  return true;
}

bool readPng(const std::string& path, RgbFrame* frame, std::string* error) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    *error = "cannot open " + path + ": " + systemReason();
    return false;
  }
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    *error = "cannot read " + path + ": not a regular file";
    return false;
  }
  FilePointer file(fdopen(descriptor, "rb"));
  if (!file) {
    *error = "cannot read " + path + ": " + systemReason();
    close(descriptor);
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

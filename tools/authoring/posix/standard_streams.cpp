// The standard streams on POSIX systems: a closed one is held by a device of the same use, and
// the report goes to standard output through a buffer of its own that keeps the system's reason
// for a write that fails.
#include "tools/authoring/standard_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <iostream>
#include <streambuf>

namespace {

bool outputClosed = false;

// Standard output's buffer: whole blocks to the descriptor (a line at a time on a terminal, where
// a reader watches), and the error number of the first write that failed.
class ReportOutput : public std::streambuf {
 public:
  ReportOutput() { setp(buffer_, buffer_ + sizeof buffer_ - 1); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type character) override {
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(character);
      pbump(1);
    }
    return drain() ? traits_type::not_eof(character) : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::streamsize written = std::streambuf::xsputn(text, count);
    if (terminal_ && traits_type::find(text, static_cast<size_t>(count), '\n') != nullptr) {
      drain();
    }
    return written;
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* at = pbase();
    bool written = error_ == 0;
    while (written && at < pptr()) {
      const ssize_t done = ::write(STDOUT_FILENO, at, static_cast<size_t>(pptr() - at));
      if (done < 0 && errno == EINTR) {
        continue;
      }
      if (done <= 0) {
        error_ = done < 0 ? errno : EIO;
        written = false;
      } else {
        at += done;
      }
    }
    setp(buffer_, buffer_ + sizeof buffer_ - 1);  // a lost block is not written again
    return written;
  }

  char buffer_[65536];
  int error_ = 0;
  bool terminal_ = isatty(STDOUT_FILENO) == 1;
};

ReportOutput* reportOutput = nullptr;

bool isClosed(int descriptor) {
  return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Opens `device` so that it takes the lowest free number, the closed stream's, for the whole run.
void holdWith(const char* device, int flags) {
  const int descriptor = open(device, flags);
  (void)descriptor;
}

}  // namespace

void holdPlatformStreams() {
  // In order: each open takes the lowest free number, so a closed 0 is filled before 1.
  if (isClosed(STDIN_FILENO)) {
    holdWith("/dev/null", O_RDONLY);
  }
  if (isClosed(STDOUT_FILENO)) {
    outputClosed = true;
    holdWith("/dev/full", O_WRONLY);  // every write fails, so the lost report is told
  }
  if (isClosed(STDERR_FILENO)) {
    holdWith("/dev/null", O_WRONLY);
  }
  if (reportOutput == nullptr) {
    std::cout.flush();
    reportOutput = new ReportOutput();  // lives as long as the program
    std::cout.rdbuf(reportOutput);
  }
}

bool standardOutputWasClosed() {
  return outputClosed;
}

int standardOutputError() {
  return reportOutput != nullptr ? reportOutput->error() : 0;
}

bool writePlatformStandardOutput(const char* bytes, size_t count, std::string* reason) {
  size_t done = 0;
  while (done < count) {
    const ssize_t wrote = ::write(STDOUT_FILENO, bytes + done, count - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      *reason = outputClosed ? "it is closed" : strerror(wrote < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

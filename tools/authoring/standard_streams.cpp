// Telling that a report could not be written, on either platform's standard streams.
#include "tools/authoring/standard_streams.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <iostream>

#include "sim/kernel/exit_codes.h"
#include "tools/authoring/tool_name.h"

namespace {

// A stream's bytes on their way to the stream it was: a C0 control but the line feed, DEL, a lone
// byte 0x80 to 0x9F (a C1 control on a terminal of a Latin code page) as \xNN, and a C1 control
// in UTF-8 as \u00NN; everything else, UTF-8 characters whole, as it is.
class EscapingOutput : public std::streambuf {
 public:
  explicit EscapingOutput(std::streambuf* next) : next_(next) {}

 protected:
  int_type overflow(int_type character) override {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
      return traits_type::not_eof(character);
    }
    const char byte = traits_type::to_char_type(character);
    return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::string out;
    out.reserve(static_cast<size_t>(count) + 16);
    for (std::streamsize k = 0; k < count; ++k) {
      take(static_cast<uint8_t>(text[k]), &out);
    }
    const auto size = static_cast<std::streamsize>(out.size());
    return next_->sputn(out.data(), size) == size ? count : 0;
  }
  int sync() override { return next_->pubsync(); }

 private:
  void take(uint8_t byte, std::string* out) {
    char escape[8];
    if (afterC2_) {
      afterC2_ = false;
      if (byte >= 0x80 && byte <= 0x9F) {
        snprintf(escape, sizeof escape, "\\u%04X", byte);
        *out += escape;
        return;
      }
      *out += '\xC2';
    }
    if (continuations_ > 0 && byte >= 0x80 && byte <= 0xBF) {
      --continuations_;
      *out += static_cast<char>(byte);
      return;
    }
    continuations_ = byte >= 0xE0 && byte <= 0xEF   ? 2
                     : byte >= 0xF0 && byte <= 0xF4 ? 3
                     : byte >= 0xC3 && byte <= 0xDF ? 1
                                                    : 0;
    if (byte == 0xC2) {
      afterC2_ = true;  // a C1 control, or a character from U+00A0: the next byte tells
      return;
    }
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
      snprintf(escape, sizeof escape, "\\x%02X", byte);
      *out += escape;
      return;
    }
    *out += static_cast<char>(byte);
  }

  std::streambuf* next_;
  bool afterC2_ = false;
  int continuations_ = 0;
};

}  // namespace

void holdStandardStreams() {
  holdPlatformStreams();
  static bool escaping = false;
  if (!escaping) {
    escaping = true;
    // Made once, for the whole run.
    std::cout.rdbuf(new EscapingOutput(std::cout.rdbuf()));
    std::cerr.rdbuf(new EscapingOutput(std::cerr.rdbuf()));
  }
}

bool writeRawStandardOutput(const char* bytes, size_t count, std::string* reason) {
  std::cout.flush();
  return writePlatformStandardOutput(bytes, count, reason);
}

bool standardOutputWritten(std::string* reason) {
  std::cout.flush();
  errno = 0;
  const bool flushed = fflush(stdout) == 0;
  const int flushError = errno;
  if (flushed && !ferror(stdout) && std::cout.good() && standardOutputError() == 0) {
    return true;
  }
  const int error = standardOutputError() != 0 ? standardOutputError() : flushError;
  if (standardOutputWasClosed()) {
    *reason = "it is closed";
  } else {
    *reason = error != 0 ? strerror(error) : "a write failed";
  }
  return false;
}

int statusAfterReport(const std::string& command, int status) {
  std::string reason;
  if (standardOutputWritten(&reason)) {
    return status;
  }
  std::cerr << (command.empty() ? toolName() : commandName(command.c_str()))
            << ": cannot write the report to standard output: " << reason << '\n';
  return status == exitSuccess || status == exitFailure ? exitUsage : status;
}

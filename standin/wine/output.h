// The Wine test host's standard output and error without a C runtime: the kernel's text writers
// over sinks that gather bytes in a buffer and write them to a standard handle with WriteFile,
// unchanged (line ends stay "\n", as the Linux stand-in writes them).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "standin/kernel/text_writer.h"

class ConsoleSink : public ByteSink {
 public:
  constexpr explicit ConsoleSink(uint32_t standardHandle)
      : standardHandle_(standardHandle), buffer_{} {}

  void write(const char* bytes, size_t count) override;
  void flush();

 private:
  static constexpr size_t capacity = 1 << 16;
  uint32_t standardHandle_;
  char buffer_[capacity];
  size_t used_ = 0;
};

// Standard output carries the trace; standard error the diagnostics. All are constant-initialised:
// this program runs no static initialisers.
extern TextWriter traceOut;
extern TextWriter errorOut;

// Writes what both have gathered; the program calls it before it ends.
void flushOutput();

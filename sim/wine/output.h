// Text output without a C runtime: lines are built in a buffer and written to a standard handle
// with WriteFile, bytes unchanged (line ends stay "\n", as the Linux stand-in writes them).
#pragma once

#include <stddef.h>
#include <stdint.h>

class Output {
 public:
  constexpr explicit Output(uint32_t standardHandle) : standardHandle_(standardHandle), buffer_{} {}

  Output& text(const char* text);
  Output& bytes(const char* bytes, size_t count);
  Output& character(char c);
  Output& number(int64_t value);
  Output& unsignedNumber(uint64_t value);
  // "0x" and at least six upper-case hex digits, the trace's form of a colour value.
  Output& colour(uint32_t value);
  // `count` bytes in double quotes: 0x20 to 0x7E as they are, except `"` and `\`, which like
  // every other byte are written \xHH.
  Output& quoted(const char* bytes, size_t count);
  // A terminated text quoted, or `null` for a null pointer.
  Output& quotedText(const char* text);
  Output& line() { return character('\n'); }

  void flush();

 private:
  static constexpr size_t capacity = 1 << 16;
  uint32_t standardHandle_;
  char buffer_[capacity];
  size_t used_ = 0;
};

// Standard output carries the trace; standard error the diagnostics. Both are constant-initialised:
// this program runs no static initialisers.
extern Output traceOut;
extern Output errorOut;

size_t textLength(const char* text);
bool textEqual(const char* a, const char* b);

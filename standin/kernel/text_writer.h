// Text output for both stand-in hosts without the C++ or C library: a writer that formats numbers,
// colours and quoted bytes, and hands the bytes to a sink that each host feeds to its own output.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Where a writer's bytes go: a stream on Linux, a console handle under Wine, a text in tests.
class ByteSink {
 public:
  virtual void write(const char* bytes, size_t count) = 0;

 protected:
  // Sinks are never destroyed through this base: the Wine host has no runtime to do it.
  ~ByteSink() = default;
};

class TextWriter {
 public:
  constexpr explicit TextWriter(ByteSink& sink) : sink_(&sink) {}

  TextWriter& text(const char* text);
  TextWriter& bytes(const char* bytes, size_t count);
  TextWriter& character(char c);
  TextWriter& number(int64_t value);
  TextWriter& unsignedNumber(uint64_t value);
  // "0x" and at least six upper-case hex digits, the trace's form of a colour value.
  TextWriter& colour(uint32_t value);
  // `count` bytes in double quotes: 0x20 to 0x7E as they are, except `"` and `\`, which like
  // every other byte are written \xHH with two upper-case hex digits.
  TextWriter& quoted(const char* bytes, size_t count);
  // A terminated text quoted, or `null` for a null pointer.
  TextWriter& quotedText(const char* text);
  TextWriter& line() { return character('\n'); }

 private:
  ByteSink* sink_;
};

size_t textLength(const char* text);
bool textEqual(const char* a, const char* b);
// Whether the first `length` bytes of `bytes` are the terminated text `text`, and nothing more.
bool bytesEqualText(const char* bytes, size_t length, const char* text);

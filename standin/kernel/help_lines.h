// Help text wrapped under a hanging indent, for help whose words come partly from tables: each
// unit goes on the current line after a space, or, when it would pass the width, on a new line.
#pragma once

#include <stddef.h>

#include "standin/kernel/text_writer.h"

class HelpLines {
 public:
  // Starts at `column` of a line already begun; continuation lines begin at `indent`.
  HelpLines(TextWriter& out, size_t column, size_t indent, size_t width)
      : out_(out), column_(column), indent_(indent), width_(width) {}

  // One unit that is never broken, such as "next or = (13),".
  void unit(const char* bytes, size_t length);
  // Each space-separated word of `text` as a unit.
  void words(const char* text);
  // Ends the last line.
  void end() { out_.line(); }

 private:
  TextWriter& out_;
  size_t column_;
  size_t indent_;
  size_t width_;
  bool lineHasUnit_ = false;
};

// A sink into a fixed buffer, for a unit put together from several pieces before it is measured.
// What passes its capacity is dropped.
class FixedTextSink : public ByteSink {
 public:
  void write(const char* bytes, size_t count) override;
  const char* bytes() const { return bytes_; }
  size_t length() const { return length_; }

 private:
  static constexpr size_t capacity = 96;
  char bytes_[capacity];
  size_t length_ = 0;
};

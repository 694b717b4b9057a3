// Help text wrapped under a hanging indent; no library.
#include "standin/kernel/help_lines.h"

// Wraps text by counting columns: words() cuts its text at spaces and passes each piece to unit(),
// which starts an indented line when the piece would pass the width.
void HelpLines::unit(const char* bytes, size_t length) {
  // The 1 is the joining space: with width 79, at column 70, 8 bytes fit and 9 wrap. A line's
  // first unit never wraps, however long.
  if (lineHasUnit_ && column_ + 1 + length > width_) {
    out_.line();
    for (size_t k = 0; k < indent_; ++k) {
      out_.character(' ');
    }
    column_ = indent_;
    lineHasUnit_ = false;
  }
  if (lineHasUnit_) {
    out_.character(' ');
    ++column_;
  }
  out_.bytes(bytes, length);
  column_ += length;
  lineHasUnit_ = true;
}

void HelpLines::words(const char* text) {
  const char* start = text;
  for (const char* at = text;; ++at) {
    if (*at == ' ' || *at == '\0') {
      if (at > start) {
        unit(start, static_cast<size_t>(at - start));
      }
      if (*at == '\0') {
        return;
      }
      start = at + 1;
    }
  }
}

void FixedTextSink::write(const char* bytes, size_t count) {
  for (size_t k = 0; k < count && length_ < capacity; ++k) {
    bytes_[length_++] = bytes[k];
  }
}

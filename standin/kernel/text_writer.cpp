// The stand-in hosts' text writer: numbers, colours and quoting, without a library.
#include "standin/kernel/text_writer.h"

namespace {

// Formats values into characters and passes them to the writer's sink. Strings, numbers, colours
// and quoted bytes all end in bytes(), the one place that calls the sink, and it skips empty runs.
// Each method returns the writer, so calls can be chained. The writer stores no text of its own,
// so the output order is the call order.
const char hexDigits[] = "0123456789ABCDEF";
constexpr int decimalPlaces = 20;  // of the largest 64-bit value

}  // namespace

size_t textLength(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') {
    ++length;
  }
  return length;
}

bool textEqual(const char* a, const char* b) {
  size_t k = 0;
  for (; a[k] != '\0' && a[k] == b[k]; ++k) {
  }
  // Equal only if both texts ended together; "ab" and "abc" stop at k = 2 with NUL against 'c'.
  return a[k] == b[k];
}

bool bytesEqualText(const char* bytes, size_t length, const char* text) {
  for (size_t k = 0; k < length; ++k) {
    // The NUL test keeps the loop inside `text` when the bytes themselves contain a NUL.
    if (text[k] == '\0' || text[k] != bytes[k]) {
      return false;
    }
  }
  return text[length] == '\0';
}

TextWriter& TextWriter::text(const char* text) {
  return bytes(text, textLength(text));
}

TextWriter& TextWriter::bytes(const char* bytes, size_t count) {
  if (count > 0) {
    sink_->write(bytes, count);
  }
  return *this;
}

TextWriter& TextWriter::character(char c) {
  return bytes(&c, 1);
}

TextWriter& TextWriter::number(int64_t value) {
  if (value < 0) {
    character('-');
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose magnitude has no
    // signed 64-bit form.
    return unsignedNumber(0 - static_cast<uint64_t>(value));
  }
  return unsignedNumber(static_cast<uint64_t>(value));
}

// Digits by subtracting powers of ten: a 64-bit division would need a runtime helper on i386.
TextWriter& TextWriter::unsignedNumber(uint64_t value) {
  uint64_t powers[decimalPlaces];
  powers[0] = 1;
  for (int k = 1; k < decimalPlaces; ++k) {
    // The last power, 10^19, still fits in 64 bits.
    powers[k] = powers[k - 1] * 10;
  }
  int top = decimalPlaces - 1;
  // Skips leading zeros but stops at the units, so 0 is written as "0".
  while (top > 0 && powers[top] > value) {
    --top;
  }
  char digits[decimalPlaces];
  size_t count = 0;
  for (int k = top; k >= 0; --k) {
    char digit = '0';
    // Runs at most nine times per place, since value is already below the next higher power.
    while (value >= powers[k]) {
      value -= powers[k];
      ++digit;
    }
    digits[count++] = digit;
  }
  return bytes(digits, count);
}

TextWriter& TextWriter::colour(uint32_t value) {
  text("0x");
  int digits = 8;
  // Only the top two digits may be dropped: 0xFF gives 0x0000FF and 0x01000000 gives 0x1000000.
  while (digits > 6 && ((value >> (4 * (digits - 1))) & 0xF) == 0) {
    --digits;
  }
  for (int k = digits - 1; k >= 0; --k) {
    character(hexDigits[(value >> (4 * k)) & 0xF]);
  }
  return *this;
}

TextWriter& TextWriter::quoted(const char* bytes, size_t count) {
  character('"');
  for (size_t k = 0; k < count; ++k) {
    const unsigned char byte = static_cast<unsigned char>(bytes[k]);
    if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\') {
      character(static_cast<char>(byte));
    } else {
      const char escape[4] = {'\\', 'x', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
      this->bytes(escape, sizeof escape);
    }
  }
  return character('"');
}

TextWriter& TextWriter::quotedText(const char* text) {
  return text != nullptr ? quoted(text, textLength(text)) : this->text("null");
}

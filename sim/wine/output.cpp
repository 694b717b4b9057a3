/*
 * Collects formatted text in a fixed buffer and passes it on to a standard handle. The formatters
 * all end in character(), which flushes a full buffer, so longer text still comes out in order.
 * Whatever remains in the buffer is written only by a call to flush, which must therefore come
 * before the program ends. The two global outputs have separate buffers, so their order relative
 * to each other depends on when each is flushed.
 */
#include "sim/wine/output.h"

#include "sim/wine/system.h"

[[clang::require_constant_initialization]] Output traceOut(STD_OUTPUT_HANDLE);
[[clang::require_constant_initialization]] Output errorOut(STD_ERROR_HANDLE);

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
  return a[k] == b[k];
}

Output& Output::text(const char* text) {
  return bytes(text, textLength(text));
}

Output& Output::bytes(const char* bytes, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    character(bytes[k]);
  }
  return *this;
}

Output& Output::character(char c) {
  if (used_ == capacity) {
    flush();
  }
  buffer_[used_++] = c;
  return *this;
}

Output& Output::number(int64_t value) {
  if (value < 0) {
    character('-');
    // Negating as unsigned also works for the lowest int64_t, whose magnitude does not fit the
    // signed type.
    return unsignedNumber(0 - static_cast<uint64_t>(value));
  }
  return unsignedNumber(static_cast<uint64_t>(value));
}

// Digits by subtracting powers of ten: a 64-bit division would need a runtime helper on i386.
Output& Output::unsignedNumber(uint64_t value) {
  uint64_t powers[20];
  powers[0] = 1;
  for (int k = 1; k < 20; ++k) {
    powers[k] = powers[k - 1] * 10;
  }
  // 10^19 is the largest power of ten in 64 bits. For 305 `top` falls to 2, and three, zero and
  // five subtractions give the digits; it stops at 0, so zero prints as "0".
  int top = 19;
  while (top > 0 && powers[top] > value) {
    --top;
  }
  for (int k = top; k >= 0; --k) {
    char digit = '0';
    while (value >= powers[k]) {
      value -= powers[k];
      ++digit;
    }
    character(digit);
  }
  return *this;
}

namespace {

const char hexDigits[] = "0123456789ABCDEF";

}  // namespace

Output& Output::colour(uint32_t value) {
  text("0x");
  // Only the top two digits may be dropped: 0xFF prints as 0x0000FF, 0x010000FF as 0x10000FF.
  int digits = 8;
  while (digits > 6 && ((value >> (4 * (digits - 1))) & 0xF) == 0) {
    --digits;
  }
  for (int k = digits - 1; k >= 0; --k) {
    character(hexDigits[(value >> (4 * k)) & 0xF]);
  }
  return *this;
}

Output& Output::quoted(const char* bytes, size_t count) {
  character('"');
  for (size_t k = 0; k < count; ++k) {
    const unsigned char byte = static_cast<unsigned char>(bytes[k]);
    if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\') {
      character(static_cast<char>(byte));
    } else {
      text("\\x").character(hexDigits[byte >> 4]).character(hexDigits[byte & 0xF]);
    }
  }
  return character('"');
}

Output& Output::quotedText(const char* text) {
  return text != nullptr ? quoted(text, textLength(text)) : this->text("null");
}

// A partial write is continued from where it stopped. After a failure the rest is dropped, because
// character() relies on finding room again.
void Output::flush() {
  HANDLE handle = GetStdHandle(standardHandle_);
  size_t done = 0;
  while (done < used_) {
    DWORD written = 0;
    if (WriteFile(handle, buffer_ + done, static_cast<DWORD>(used_ - done), &written, nullptr) ==
            0 ||
        written == 0) {
      break;
    }
    done += written;
  }
  used_ = 0;
}

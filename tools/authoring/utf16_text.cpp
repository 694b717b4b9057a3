// Telling UTF-16 text and reading it into UTF-8.
#include "tools/authoring/utf16_text.h"

#include <stdint.h>

#include "tools/authoring/text_encoding.h"

namespace {

// Bytes looked at to tell UTF-16 without a byte order mark: enough for a heading block.
constexpr size_t sampleBytes = 4096;
constexpr uint32_t replacementCharacter = 0xFFFD;

uint32_t unitAt(const std::string& bytes, size_t at, Utf16Order order) {
  const auto first = static_cast<uint8_t>(bytes[at]);
  const auto second = static_cast<uint8_t>(bytes[at + 1]);
  return order == Utf16Order::littleEndian ? first | (second << 8) : (first << 8) | second;
}

// Text in UTF-16 without a mark: an even count of bytes, and in nearly every pair of the sample
// the one byte zero (an ASCII character) on the same side, and the other never.
Utf16Order orderWithoutMark(const std::string& bytes) {
  const size_t length = bytes.size() < sampleBytes ? bytes.size() : sampleBytes;
  if (bytes.size() % 2 != 0 || length < 8) {
    return Utf16Order::none;
  }
  size_t zeroFirst = 0;
  size_t zeroSecond = 0;
  for (size_t at = 0; at + 1 < length; at += 2) {
    zeroFirst += bytes[at] == '\0' ? 1 : 0;
    zeroSecond += bytes[at + 1] == '\0' ? 1 : 0;
  }
  const size_t pairs = length / 2;
  if (zeroSecond * 4 >= pairs * 3 && zeroFirst * 16 <= pairs) {
    return Utf16Order::littleEndian;
  }
  if (zeroFirst * 4 >= pairs * 3 && zeroSecond * 16 <= pairs) {
    return Utf16Order::bigEndian;
  }
  return Utf16Order::none;
}

}  // namespace

Utf16Form utf16FormOf(const std::string& bytes) {
  Utf16Form form;
  if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0 &&
      (bytes.size() < 4 || bytes.compare(2, 2, std::string(2, '\0')) != 0)) {
    form = {Utf16Order::littleEndian, true};  // FF FE 00 00 would be UTF-32
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) {
    form = {Utf16Order::bigEndian, true};
  } else {
    form.order = orderWithoutMark(bytes);
  }
  return form;
}

std::string utf16FormName(const Utf16Form& form) {
  return std::string("UTF-16 ") +
         (form.order == Utf16Order::littleEndian ? "little-endian" : "big-endian") +
         (form.byteOrderMark ? " with a byte order mark" : " without a byte order mark");
}

const char* utf16NotepadName(const Utf16Form& form) {
  return form.order == Utf16Order::littleEndian ? "Unicode" : "Unicode big endian";
}

std::string utf16ToUtf8(const std::string& bytes, const Utf16Form& form) {
  std::string text;
  size_t at = form.byteOrderMark ? 2 : 0;
  for (; at + 1 < bytes.size(); at += 2) {
    const uint32_t unit = unitAt(bytes, at, form.order);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
      const uint32_t low = unitAt(bytes, at + 2, form.order);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &text);
        at += 2;
        continue;
      }
    }
    appendUtf8(unit >= 0xD800 && unit <= 0xDFFF ? replacementCharacter : unit, &text);
  }
  if (at < bytes.size()) {
    appendUtf8(replacementCharacter, &text);
  }
  return text;
}

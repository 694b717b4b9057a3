// UTF-8 validity and the Windows-1252 code page, by table.
#include "tools/authoring/text_encoding.h"

#include <stdio.h>

#include "standin/kernel/utf8_sequence.h"

namespace {

// Windows-1252 0x80 to 0x9F; 0 marks the five bytes it leaves undefined. From 0xA0 on it is
// Latin-1: the byte is the code point.
constexpr uint16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Continuation bytes have 10 as their top two bits, which is 0x80 to 0xBF.
bool isContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `bytes` (of `left` bytes), or 0.
size_t sequenceLength(const uint8_t* bytes, size_t left) {
  uint32_t codePoint = 0;
  return utf8SequenceAt(bytes, left, &codePoint);
}

}  // namespace

// The lead byte carries the highest bits and each following byte six more: U+20AC becomes E2 82
// AC, from 0x2, 0x02 and 0x2C. The range is not checked here, so the caller passes a real code
// point.
void appendUtf8(uint32_t codePoint, std::string* out) {
  if (codePoint < 0x80) {
    *out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out += static_cast<char>(0xC0 | (codePoint >> 6));
    *out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out += static_cast<char>(0xE0 | (codePoint >> 12));
    *out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (codePoint >> 18));
    *out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool isControlByte(uint8_t byte) {
  const bool textControl =
      byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == 0x1A;
  return (byte < 0x20 && !textControl) || byte == 0x7F;
}

bool isUndefinedInWindows1252(uint8_t byte) {
  // The range tests come first because they keep the index within the 32 entries; 0x81 looks at
  // entry 1, which is 0.
  return byte >= 0x80 && byte < 0xA0 && windows1252High[byte - 0x80] == 0;
}

std::string byteName(uint8_t byte) {
  char name[8];
  snprintf(name, sizeof name, "0x%02X", byte);
  return name;
}

bool startsWithByteOrderMark(const std::string& bytes) {
  // Text shorter than three bytes compares unequal, so no length test is needed.
  return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

std::string printableUtf8(const std::string& text) {
  std::string out;
  char escaped[8];
  // The loop header has no step: a C1 control moves on by two bytes, anything else by one.
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<uint8_t>(text[at]);
    // A character of two bytes from U+0080 to U+009F is a C1 control.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<uint8_t>(text[at + 1]) >= 0x80 &&
                    static_cast<uint8_t>(text[at + 1]) <= 0x9F;
    if (c1) {
      snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<uint8_t>(text[at + 1]));
      out += escaped;
      at += 2;
      continue;
    }
    // The backslash is escaped too, so an escape in the output cannot be confused with the same
    // characters in the text. Bytes from 0x80 up fall through and are kept, whether or not they
    // form a whole character.
    if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') {
      snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += static_cast<char>(byte);
    }
    ++at;
  }
  return out;
}

bool hasBytesAbove7F(const std::string& bytes) {
  for (const char c : bytes) {
    // Plain char may be signed, where 0xE9 would be negative and never above 0x7F; the cast
    // prevents that.
    if (static_cast<uint8_t>(c) > 0x7F) {
      return true;
    }
  }
  return false;
}

bool isValidUtf8(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = sequenceLength(data + at, bytes.size() - at);
    // A malformed or truncated sequence has length 0, which also must not reach the addition
    // below, or the loop would stand still. Empty text is valid.
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

std::string windows1252AsUtf8(const char* bytes, size_t length) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t k = 0; k < length; ++k) {
    const auto byte = static_cast<uint8_t>(bytes[k]);
    const uint32_t codePoint = byte < 0x80   ? byte
                               : byte < 0xA0 ? windows1252High[byte - 0x80]
                                             : byte;
    // Zero comes from the table's undefined bytes and also from a NUL byte itself, so 0x81 is
    // written as \x81 and 0x00 as \x00.
    if (codePoint == 0) {
      out += "\\x";
      out += hexDigits[byte >> 4];
      out += hexDigits[byte & 0xF];
    } else {
      appendUtf8(codePoint, &out);
    }
  }
  return out;
}

Utf8Character utf8CharacterAt(const std::string& text, size_t offset) {
  // The offset must not pass the end of the text, since the remaining length is an unsigned
  // subtraction that would wrap.
  const auto* data = reinterpret_cast<const uint8_t*>(text.data()) + offset;
  uint32_t codePoint = 0;
  const size_t length = utf8SequenceAt(data, text.size() - offset, &codePoint);
  // A malformed sequence (length 0) is given back as its first byte with length 1, so a caller
  // stepping by the length still moves forward.
  if (length <= 1) {
    return {data[0], 1};
  }
  return {codePoint, length};
}

// Counts the bytes that start a character: 61 C3 A9 gives 2. A character that begins before `from`
// is not counted, one cut by `to` is.
size_t utf8Characters(const std::string& text, size_t from, size_t to) {
  size_t characters = 0;
  for (size_t at = from; at < to; ++at) {
    if (!isContinuation(static_cast<uint8_t>(text[at]))) {
      ++characters;
    }
  }
  return characters;
}

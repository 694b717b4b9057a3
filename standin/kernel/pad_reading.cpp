// The standard 3D client's reading of a Text call's bytes, for the stand-ins' Sketchpads.
#include "standin/kernel/pad_reading.h"

#include "standin/kernel/utf8_sequence.h"

namespace {

// Decides which bytes of a text call are read and turns them into one-byte character codes.
// readPadText first tries the given length, then the bytes up to the NUL, and copies those raw
// when they are not valid UTF-8 either. Validation runs before decoding because the decoder has no
// error path. padVersionAnswer stands apart and recognises one query text.
constexpr uint32_t renderTargetPadVersion = 2;
constexpr char versionQuery[] = "_SkpVerInfo";

// The length of the well-formed UTF-8 sequence at `bytes` (of `left` bytes) and its code point,
// or 0.
int32_t sequenceAt(const uint8_t* bytes, int32_t left, uint32_t* codePoint) {
  return static_cast<int32_t>(utf8SequenceAt(bytes, static_cast<size_t>(left), codePoint));
}

bool validUtf8(const uint8_t* bytes, int32_t count) {
  for (int32_t k = 0; k < count;) {
    uint32_t codePoint = 0;
    const int32_t length = sequenceAt(bytes + k, count - k, &codePoint);
    if (length == 0) {
      return false;
    }
    k += length;
  }
  return true;
}

// The limit ends the count for a text with no NUL within padReadLimit bytes.
int32_t bytesToNul(const char* text) {
  int32_t count = 0;
  while (count < padReadLimit && text[count] != '\0') {
    ++count;
  }
  return count;
}

int32_t decodeUtf8(const uint8_t* bytes, int32_t count, char* codes, int32_t capacity) {
  int32_t written = 0;
  for (int32_t k = 0; k < count && written < capacity;) {
    uint32_t codePoint = 0;
    // Relies on validUtf8 having accepted these bytes: a length of 0 would never advance k.
    k += sequenceAt(bytes + k, count - k, &codePoint);
    // The bytes C3 A9 (U+00E9) become the one code 0xE9; E2 82 AC (U+20AC) becomes '?'.
    codes[written++] = static_cast<char>(codePoint <= 0xFF ? codePoint : '?');
  }
  return written;
}

}  // namespace

PadReading readPadText(const char* text, int length, char* codes, int32_t capacity) {
  PadReading reading{0, false, 0};
  if (text == nullptr) {
    return reading;
  }
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  reading.bytesRead = length > 0 ? length : 0;
  if (length <= 0 || !validUtf8(bytes, length)) {
    reading.pastLength = true;
    reading.bytesRead = bytesToNul(text);
  }
  if (validUtf8(bytes, reading.bytesRead)) {
    reading.codes = decodeUtf8(bytes, reading.bytesRead, codes, capacity);
    return reading;
  }
  const int32_t shown = reading.bytesRead < capacity ? reading.bytesRead : capacity;
  for (int32_t k = 0; k < shown; ++k) {
    codes[k] = text[k];
  }
  reading.codes = shown;
  return reading;
}

uint32_t padVersionAnswer(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  // sizeof takes in the NUL, so a longer text that merely begins with the query is refused, and a
  // shorter one stops the loop at its own NUL.
  for (int32_t k = 0; k < static_cast<int32_t>(sizeof versionQuery); ++k) {
    if (text[k] != versionQuery[k]) {
      return 0;
    }
  }
  return renderTargetPadVersion;
}

// The texts a Sketchpad frame hands its pad, and the buffers made at start for the converted ones.
#include "display/pad_text.h"

namespace {

constexpr char versionQuery[] = "_SkpVerInfo";
constexpr DWORD firstUtf8Version = 1;
constexpr DWORD lastUtf8Version = 2;

// One buffer per text a frame may convert, so that no text of a frame overwrites another that the
// pad may still hold until the frame ends.
char padTexts[padTextsPerFrame][padTextCapacity];

bool hasByteAbove7F(const char* bytes, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    if (static_cast<uint8_t>(bytes[k]) > 0x7F) {
      return true;
    }
  }
  return false;
}

// Code points up to 0x7FF take two bytes: 110xxxxx 10xxxxxx.
int32_t writeAsUtf8(const char* bytes, int32_t count, char* out) {
  int32_t written = 0;
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t byte = static_cast<uint8_t>(bytes[k]);
    if (byte <= 0x7F) {
      out[written++] = static_cast<char>(byte);
    } else {
      out[written++] = static_cast<char>(0xC0 | (byte >> 6));
      out[written++] = static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  out[written] = '\0';
  return written;
}

}  // namespace

bool padReadsUtf8(oapi::Sketchpad* skp) {
  const DWORD version = skp->GetTextWidth(versionQuery, 0);
  return version >= firstUtf8Version && version <= lastUtf8Version;
}

PadText padTextFor(const char* bytes, int32_t count, bool readsUtf8, int32_t slot) {
  if (!readsUtf8 || !hasByteAbove7F(bytes, count)) {
    return PadText{bytes, count};
  }
  char* buffer = padTexts[slot];
  return PadText{buffer, writeAsUtf8(bytes, count, buffer)};
}

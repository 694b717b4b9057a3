// The texts a Sketchpad frame hands its pad, and the buffers made at start for the converted ones.
#include "display/pad_text.h"

#include "document/checklist_document.h"

namespace {

constexpr char versionQuery[] = "_SkpVerInfo";
constexpr DWORD firstUtf8Version = 1;
constexpr DWORD lastUtf8Version = 2;

// One buffer per text a frame may convert, so that no text of a frame overwrites another that the
// pad may still hold until the frame ends.
char padTexts[padTextsPerFrame][padTextCapacity];

// Whether any of `count` bytes is above 0x7F: eight at a time, then the rest.
bool textHoldsByteAbove7F(const char* bytes, int32_t count) {
  constexpr uint64_t topBits = 0x8080808080808080ull;
  int32_t k = 0;
  for (; k + 8 <= count; k += 8) {
    uint64_t word;
    __builtin_memcpy(&word, bytes + k, sizeof word);
    if ((word & topBits) != 0) {
      return true;
    }
  }
  for (; k < count; ++k) {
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

// The shown document's verdict and the version of the document it was worked out for.
struct HighByteVerdict {
  uint64_t documentVersion;
  bool holdsOne;
};
HighByteVerdict highByteVerdict = {~uint64_t{0}, false};

}  // namespace

bool shownTextHoldsByteAbove7F() {
  if (highByteVerdict.documentVersion != checklistDocumentVersion) {
    const int32_t lines = storedLineCount(checklistDocument);
    const bool holdsOne = lines > 0 && textHoldsByteAbove7F(checklistDocument.text,
                                                            checklistDocument.lineStart[lines]);
    highByteVerdict = {checklistDocumentVersion, holdsOne};
  }
  return highByteVerdict.holdsOne;
}

bool padReadsUtf8(oapi::Sketchpad* skp) {
  const DWORD version = skp->GetTextWidth(versionQuery, 0);
  return version >= firstUtf8Version && version <= lastUtf8Version;
}

PadText padTextFor(const char* bytes, int32_t count, bool readsUtf8, int32_t slot) {
  if (!readsUtf8 || !textHoldsByteAbove7F(bytes, count)) {
    return PadText{bytes, count};
  }
  char* buffer = padTexts[slot];
  return PadText{buffer, writeAsUtf8(bytes, count, buffer)};
}

// The kneeboard's sections, read from the loaded document as the display reads it.
#include "tools/print/kneeboard.h"

#include "display/colours.h"
#include "document/checklist_document.h"
#include "document/limits.h"
#include "tools/authoring/text_encoding.h"

namespace {

// Two characters that name no colour, read in place of a code that runs past its line, as the
// display reads it.
const char noCode[colourCodeLength] = {'\0', '\0'};

const char* codeAt(const char* line, int32_t length, int32_t start) {
  return start + colourCodeLength <= length ? line + start : noCode;
}

KneeboardItem itemOf(int32_t line) {
  const char* text = lineText(checklistDocument, line);
  const int32_t length = lineLength(checklistDocument, line);
  KneeboardItem item;
  if (length == 0 || text[0] != colourCodedMark) {
    item.text = pageText(text, length);
    return item;
  }
  item.coded = true;
  item.textColour = colourOfCode(codeAt(text, length, textCodeStart));
  item.background = colourOfCode(codeAt(text, length, backgroundCodeStart));
  if (length > codedTextStart) {
    item.text = pageText(text + codedTextStart, length - codedTextStart);
  }
  return item;
}

// A marker line is mostly a row of underscores, which the page draws as a rule instead.
bool isPlainRule(const char* text, int32_t length) {
  for (int32_t k = 0; k < length; ++k) {
    if (text[k] != '_' && text[k] != ' ') {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string pageText(const char* bytes, int32_t length) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string out;
  int32_t from = 0;
  for (int32_t k = 0; k <= length; ++k) {
    const auto byte = static_cast<uint8_t>(k < length ? bytes[k] : 0);
    if (k < length && byte >= 0x20 && byte != 0x7F) {
      continue;
    }
    out += windows1252AsUtf8(bytes + from, static_cast<size_t>(k - from));
    if (k < length) {
      out += "\\x";
      out += hexDigits[byte >> 4];
      out += hexDigits[byte & 0xF];
    }
    from = k + 1;
  }
  return out;
}

std::vector<KneeboardSection> kneeboardSections() {
  std::vector<KneeboardSection> sections;
  const int32_t lines = storedLineCount(checklistDocument);
  for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
    const int32_t marker = checklistDocument.sectionFirstLine[section];
    KneeboardSection shown{section + 1, std::string(), std::string(), {}};
    const char* markerText = lineText(checklistDocument, marker);
    const int32_t markerLength = lineLength(checklistDocument, marker);
    if (!isPlainRule(markerText, markerLength)) {
      shown.marker = pageText(markerText, markerLength);
    }
    // A marker line that is the last stored line has no heading line after it.
    if (marker + headingLineOffset < lines) {
      shown.heading = pageText(lineText(checklistDocument, marker + headingLineOffset),
                               lineLength(checklistDocument, marker + headingLineOffset));
    }
    // A short section counts -1 or -2 items: it has none.
    const int32_t items = checklistDocument.sectionItemCount[section];
    for (int32_t item = 0; item < items; ++item) {
      shown.items.push_back(itemOf(marker + firstItemOffset + item));
    }
    sections.push_back(std::move(shown));
  }
  return sections;
}

// The place kept in a saved flight: the display class's WriteStatus and ReadStatus.
//
// A display's block holds five items, each one line: CHECKLIST (the path the module loaded),
// CHECKSUM (eight hex digits), SECTION, LINE and PAGE. The host's reader does not stop at the end
// of a block, so ReadStatus reads no more lines than a block of its own holds, and stops at the
// block's end line or at the first line that is none of its items.
#include "display/keep_place.h"

#include "boundary/tarnwick_mfd.h"
#include "document/assert.h"
#include "document/checklist_document.h"
#include "document/checklist_progress.h"
#include "document/limits.h"
#include "document/pilot_settings.h"

namespace {

// The host's write calls take mutable texts; it only reads them.
char checklistItem[] = "CHECKLIST";
char checksumItem[] = "CHECKSUM";
char sectionItem[] = "SECTION";
char lineItem[] = "LINE";
char pageItem[] = "PAGE";
constexpr int keptItemCount = 5;
constexpr char blockEndLine[] = "END_MFD";

// The path of the last load, for the document of that version only.
char loadedName[loadPathBufferSize];
uint64_t loadedNameVersion = 0;
bool loadedNameKnown = false;

int32_t displaysOpen = 0;
bool placeRestored = false;

// A name the host's reader gives back as written: no ";" (a comment to it), no control byte, and
// no blank at either end (it trims them).
bool nameSurvivesTheScenario(const char* name) {
  int32_t length = 0;
  for (; name[length] != '\0'; ++length) {
    const uint8_t byte = static_cast<uint8_t>(name[length]);
    if (byte == ';' || byte < 0x20 || byte == 0x7F) {
      return false;
    }
  }
  return length > 0 && name[0] != ' ' && name[length - 1] != ' ';
}

bool sameText(const char* a, const char* b) {
  int32_t k = 0;
  for (; a[k] != '\0' && a[k] == b[k]; ++k) {
  }
  return a[k] == b[k];
}

// The item name at the start of `line`, followed by one space: gives where the value starts.
const char* valueOf(const char* line, const char* item) {
  int32_t k = 0;
  for (; item[k] != '\0'; ++k) {
    if (line[k] != item[k]) {
      return nullptr;
    }
  }
  return line[k] == ' ' ? line + k + 1 : nullptr;
}

bool parseNumber(const char* text, int32_t* value) {
  int64_t number = 0;
  int32_t k = 0;
  for (; text[k] >= '0' && text[k] <= '9'; ++k) {
    number = number * 10 + (text[k] - '0');
    if (number > 0x7FFFFFFF) {
      return false;
    }
  }
  *value = static_cast<int32_t>(number);
  return k > 0 && text[k] == '\0';
}

constexpr char hexDigits[] = "0123456789ABCDEF";

void formatChecksum(uint32_t sum, char* text) {
  for (int k = 0; k < 8; ++k) {
    text[k] = hexDigits[(sum >> (28 - 4 * k)) & 0xF];
  }
  text[8] = '\0';
}

// What one block gave, item by item.
struct SavedPlace {
  bool nameMatches = false;
  bool sumMatches = false;
  int32_t section = -1;
  int32_t line = -1;
  int32_t page = -1;
  int32_t seen = 0;  // bit k: item k was read
};

// Takes one line of the block; false for a line that is none of the items, or an item twice.
bool takeItem(const char* line, SavedPlace* place) {
  const char* const items[keptItemCount] = {checklistItem, checksumItem, sectionItem, lineItem,
                                            pageItem};
  for (int k = 0; k < keptItemCount; ++k) {
    const char* value = valueOf(line, items[k]);
    if (value == nullptr) {
      continue;
    }
    if ((place->seen & (1 << k)) != 0) {
      return false;
    }
    place->seen |= 1 << k;
    char sum[9];
    switch (k) {
      case 0:
        place->nameMatches = loadedNameKnown && sameText(value, loadedName);
        return true;
      case 1:
        formatChecksum(checklistChecksum(), sum);
        place->sumMatches = sameText(value, sum);
        return true;
      case 2:
        return parseNumber(value, &place->section);
      case 3:
        return parseNumber(value, &place->line);
      default:
        return parseNumber(value, &place->page);
    }
  }
  return false;
}

bool placeMayBeKept() {
  return pilotSettings.keepPlace && !moduleStopped() && checklistDocument.lastSection >= 0 &&
         loadedNameKnown && loadedNameVersion == checklistDocumentVersion;
}

}  // namespace

void rememberLoadedChecklist(const char* path) {
  int32_t k = 0;
  for (; k + 1 < loadPathBufferSize && path[k] != '\0'; ++k) {
    loadedName[k] = path[k];
  }
  loadedName[k] = '\0';
  loadedNameKnown = path[k] == '\0' && nameSurvivesTheScenario(loadedName);
  loadedNameVersion = checklistDocumentVersion;
}

void countDisplayOpened() {
  ++displaysOpen;
}

void countDisplayClosed() {
  if (--displaysOpen <= 0) {
    displaysOpen = 0;
    placeRestored = false;
  }
}

uint32_t checklistChecksum() {
  uint32_t sum = 2166136261u;
  auto mix = [&sum](uint8_t byte) { sum = (sum ^ byte) * 16777619u; };
  auto mixNumber = [&mix](int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) {
      mix(static_cast<uint8_t>(bits >> (8 * k)));
    }
  };
  const int32_t lines = storedLineCount(checklistDocument);
  mixNumber(lines);
  for (int32_t k = 0; k < checklistDocument.lineStart[lines]; ++k) {
    mix(static_cast<uint8_t>(checklistDocument.text[k]));
  }
  for (int32_t line = 0; line <= lines; ++line) {
    mixNumber(checklistDocument.lineStart[line]);
  }
  mixNumber(checklistDocument.lastSection);
  for (int32_t section = 0; section <= checklistDocument.lastSection; ++section) {
    mixNumber(checklistDocument.sectionFirstLine[section]);
    mixNumber(checklistDocument.sectionItemCount[section]);
  }
  return sum;
}

void TarnwickMFD::WriteStatus(void* file) const {
  if (!placeMayBeKept()) {
    return;
  }
  char sum[9];
  formatChecksum(checklistChecksum(), sum);
  oapiWriteScenario_string(file, checklistItem, loadedName);
  oapiWriteScenario_string(file, checksumItem, sum);
  oapiWriteScenario_int(file, sectionItem, checklistProgress.section);
  oapiWriteScenario_int(file, lineItem, checklistProgress.currentLine);
  // A turn still pending is the page the pilot sees next: it is the one kept.
  oapiWriteScenario_int(file, pageItem,
                        checklistProgress.page + (checklistProgress.pageTurnPending ? 1 : 0));
}

void TarnwickMFD::ReadStatus(void* file) {
  if (!placeMayBeKept()) {
    return;
  }
  SavedPlace place;
  for (int k = 0; k < keptItemCount; ++k) {
    char* line = nullptr;
    if (!oapiReadScenario_nextline(file, line) || line == nullptr || sameText(line, blockEndLine) ||
        !takeItem(line, &place)) {
      return;  // a block of another kind, or damaged: the place stays as the load made it
    }
  }
  if (placeRestored || !place.nameMatches || !place.sumMatches) {
    return;
  }
  placeRestored = restoreProgress(place.section, place.line, place.page);
}

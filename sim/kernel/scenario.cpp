// The scenario's lines, written and read as the host does; no library.
#include "sim/kernel/scenario.h"

namespace {

// Text is built up in, and read back from, one buffer that the Scenario points to. Writes end in
// append, which moves length on; reads go through takeLine, which moves position on, so neither
// disturbs the other's place. A write that does not fit sets overflowed and later ones are
// dropped, so the flag need be looked at only once, after the last write. findScenarioBlock stops
// just past a block's first line, and readScenarioLine then gives the lines that follow, each
// overwriting the last.
void append(Scenario& scenario, const char* bytes, size_t count) {
  if (scenario.overflowed || scenario.length + count > scenarioCapacity) {
    scenario.overflowed = true;
    return;
  }
  for (size_t k = 0; k < count; ++k) {
    scenario.bytes[scenario.length + k] = bytes[k];
  }
  scenario.length += count;
}

void appendText(Scenario& scenario, const char* text) {
  append(scenario, text, textLength(text));
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The next line's bytes, without its line end; moves past it.
void takeLine(Scenario& scenario, size_t* start, size_t* end) {
  *start = scenario.position;
  size_t at = *start;
  while (at < scenario.length && scenario.bytes[at] != '\n' && scenario.bytes[at] != '\r') {
    ++at;
  }
  *end = at;
  // Either byte may be missing, so "\r\n", a lone "\n" and a lone "\r" each end one line.
  if (at < scenario.length && scenario.bytes[at] == '\r') {
    ++at;
  }
  if (at < scenario.length && scenario.bytes[at] == '\n') {
    ++at;
  }
  scenario.position = at;
}

}  // namespace

void writeScenarioLine(Scenario& scenario, const char* text) {
  appendText(scenario, text);
  append(scenario, "\n", 1);
}

void writeScenarioItem(Scenario& scenario, const char* item, const char* value) {
  append(scenario, "  ", 2);
  appendText(scenario, item != nullptr ? item : "");
  append(scenario, " ", 1);
  appendText(scenario, value != nullptr ? value : "");
  append(scenario, "\n", 1);
}

namespace {

// `value` in decimal digits into `text`, which holds 12 bytes.
void formatNumber(int value, char* text) {
  char digits[12];
  size_t count = 0;
  const bool negative = value < 0;
  // Counted as unsigned, so that the lowest int has a magnitude.
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  // The test comes last so that 0 still gives one digit. Digits come out lowest first: -45 gives
  // '5', '4', which the loop below turns round after the sign. The longest result, -2147483648,
  // fills all 12 bytes with its NUL.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t length = 0;
  if (negative) {
    text[length++] = '-';
  }
  while (count > 0) {
    text[length++] = digits[--count];
  }
  text[length] = '\0';
}

}  // namespace

void writeScenarioNumber(Scenario& scenario, const char* item, int value) {
  char text[12];
  formatNumber(value, text);
  writeScenarioItem(scenario, item, text);
}

void writeScenarioBlockBegin(Scenario& scenario, int display) {
  char text[12];
  formatNumber(display, text);
  appendText(scenario, scenarioBlockBegin);
  append(scenario, " ", 1);
  writeScenarioLine(scenario, text);
}

bool readScenarioLine(Scenario& scenario, const char** line) {
  if (scenario.position >= scenario.length) {
    return false;
  }
  size_t start = 0;
  size_t end = 0;
  takeLine(scenario, &start, &end);
  // The comment is cut before the blanks are trimmed, so "MODE x ; note" gives "MODE x" without a
  // trailing blank.
  for (size_t k = start; k < end; ++k) {
    if (scenario.bytes[k] == ';') {
      end = k;
      break;
    }
  }
  while (start < end && isBlank(scenario.bytes[start])) {
    ++start;
  }
  while (end > start && isBlank(scenario.bytes[end - 1])) {
    --end;
  }
  size_t length = 0;
  // Keeps at most 255 bytes, leaving room for the NUL. The position is already past the whole
  // line, so a cut tail never turns up as the next line.
  while (start + length < end && length + 1 < scenarioLineCapacity) {
    scenario.line[length] = scenario.bytes[start + length];
    ++length;
  }
  scenario.line[length] = '\0';
  *line = scenario.line;
  // At "END" the caller still gets the line with the false; at the end of the bytes `line` is left
  // untouched. "END_MFD" and an empty line give true.
  return !textEqual(scenario.line, "END");
}

bool findScenarioBlock(Scenario& scenario) {
  const size_t beginLength = textLength(scenarioBlockBegin);
  while (scenario.position < scenario.length) {
    const char* line = nullptr;
    // The result is ignored so that an "END" line does not stop the search; the loop's own test on
    // the position ends it.
    readScenarioLine(scenario, &line);
    size_t length = textLength(line);
    // The name must be the whole first word: "BEGIN_MFD 0" matches, "BEGIN_MFDX" does not.
    if (length >= beginLength && bytesEqualText(line, beginLength, scenarioBlockBegin) &&
        (length == beginLength || isBlank(line[beginLength]))) {
      return true;
    }
  }
  return false;
}

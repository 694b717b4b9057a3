// The settings file's reader: its lines parsed in place in one fixed block, each reported.
#include "document/pilot_settings.h"

#include "platform/file.h"

PilotSettings pilotSettings = {false, false, false, false};

namespace {

// The file's bytes, read once at start; nothing else keeps them.
uint8_t settingsBytes[settingsFileCapacity];

constexpr uint8_t lineFeed = '\n';
constexpr uint8_t carriageReturn = '\r';
constexpr uint8_t commentMark = ';';
constexpr uint8_t equalsMark = '=';
constexpr uint8_t byteOrderMark[] = {0xEF, 0xBB, 0xBF};
constexpr int32_t byteOrderMarkLength = sizeof(byteOrderMark);

bool isBlank(uint8_t byte) {
  return byte == ' ' || byte == '\t';
}

uint8_t lowerCase(uint8_t byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte - 'A' + 'a') : byte;
}

// Whether the bytes are `text`, letters in any case.
bool sameWord(const uint8_t* bytes, int32_t length, const char* text) {
  int32_t k = 0;
  for (; k < length; ++k) {
    if (text[k] == '\0' || lowerCase(bytes[k]) != lowerCase(static_cast<uint8_t>(text[k]))) {
      return false;
    }
  }
  return text[k] == '\0';
}

// A range of the bytes with the blanks around it left out.
struct Span {
  int32_t start;
  int32_t length;
};

Span trimmed(const uint8_t* bytes, int32_t start, int32_t end) {
  while (start < end && isBlank(bytes[start])) {
    ++start;
  }
  while (end > start && isBlank(bytes[end - 1])) {
    --end;
  }
  return Span{start, end - start};
}

int32_t settingNamed(const uint8_t* bytes, Span key) {
  for (int32_t k = 0; k < settingCount; ++k) {
    if (sameWord(bytes + key.start, key.length, settingRows[k].key)) {
      return k;
    }
  }
  return -1;
}

// The verdict on one line's text, from `start` to `end` (its line end left out); applies it.
SettingsLine judgeLine(const uint8_t* bytes, int32_t start, int32_t end, PilotSettings* settings) {
  SettingsLine line{0, SettingsVerdict::nothing, -1, start, 0, start, 0};
  int32_t textEnd = start;
  int32_t equals = -1;
  for (int32_t k = start; k < end; ++k) {
    if (bytes[k] == '\0') {
      line.verdict = SettingsVerdict::nulByte;
      return line;
    }
  }
  for (int32_t k = start; k < end && bytes[k] != commentMark; ++k) {
    textEnd = k + 1;
    if (bytes[k] == equalsMark && equals < 0) {
      equals = k;
    }
  }
  if (trimmed(bytes, start, textEnd).length == 0) {
    return line;
  }
  if (equals < 0) {
    line.verdict = SettingsVerdict::noEquals;
    return line;
  }
  const Span key = trimmed(bytes, start, equals);
  const Span value = trimmed(bytes, equals + 1, textEnd);
  line.keyStart = key.start;
  line.keyLength = key.length;
  line.valueStart = value.start;
  line.valueLength = value.length;
  line.setting = settingNamed(bytes, key);
  if (line.setting < 0) {
    line.verdict = SettingsVerdict::unknownKey;
  } else if (value.length == 0) {
    line.verdict = SettingsVerdict::emptyValue;
  } else if (value.length > longestSettingsValue) {
    line.verdict = SettingsVerdict::valueTooLong;
  } else {
    const SettingRow& row = settingRows[line.setting];
    const bool on = sameWord(bytes + value.start, value.length, row.onValue);
    const bool off = sameWord(bytes + value.start, value.length, settingOffValue);
    line.verdict = on || off ? SettingsVerdict::applied : SettingsVerdict::badValue;
    if (on || off) {
      settings->*row.field = on;
    }
  }
  return line;
}

// The end of the line that starts at `start`: its first CR or LF, or `length`.
int32_t lineEnd(const uint8_t* bytes, int32_t start, int32_t length) {
  int32_t end = start;
  while (end < length && bytes[end] != lineFeed && bytes[end] != carriageReturn) {
    ++end;
  }
  return end;
}

}  // namespace

void parseSettings(const uint8_t* bytes, int32_t length, bool truncated, PilotSettings* settings,
                   SettingsListener listener, void* context) {
  int32_t start = 0;
  if (length >= byteOrderMarkLength && bytes[0] == byteOrderMark[0] &&
      bytes[1] == byteOrderMark[1] && bytes[2] == byteOrderMark[2]) {
    start = byteOrderMarkLength;
  }
  for (int32_t number = 1; start < length; ++number) {
    const int32_t end = lineEnd(bytes, start, length);
    SettingsLine line{number, SettingsVerdict::pastLimit, -1, start, 0, start, 0};
    // A line cut at the limit may have lost the rest of its value: it is not applied.
    if (end < length || !truncated) {
      line = judgeLine(bytes, start, end, settings);
      line.number = number;
    }
    if (line.verdict != SettingsVerdict::nothing && listener != nullptr) {
      listener(context, line);
    }
    start = end;
    if (start < length && bytes[start] == carriageReturn) {
      ++start;
    }
    if (start < length && bytes[start] == lineFeed) {
      ++start;
    }
  }
}

bool readPilotSettings(const char* path) {
  pilotSettings = PilotSettings{false, false, false, false};
  PlatformFile file;
  if (!platformOpenFile(path, &file)) {
    return false;
  }
  int32_t length = 0;
  bool failed = false;
  while (length < settingsFileCapacity) {
    const int32_t read =
        platformReadFile(&file, settingsBytes + length, settingsFileCapacity - length);
    if (read <= 0) {
      failed = read < 0;
      break;
    }
    length += read;
  }
  // One byte more tells whether the file goes on past what is read.
  uint8_t beyond = 0;
  const bool truncated =
      !failed && length == settingsFileCapacity && platformReadFile(&file, &beyond, 1) != 0;
  platformCloseFile(&file);
  if (failed) {
    return false;
  }
  PilotSettings read = pilotSettings;
  parseSettings(settingsBytes, length, truncated, &read, nullptr, nullptr);
  pilotSettings = read;
  return true;
}

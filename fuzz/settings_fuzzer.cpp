// Any bytes as a settings file, parsed in memory and read through the module's reader from a file
// layer that serves them. Every reported line must lie inside the bytes, in order, with a verdict
// that agrees with its key; the settings the reader applies must be those the parse gives for the
// bytes within the reader's limit.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "document/pilot_settings.h"
#include "platform/file.h"

namespace {

[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "settings fuzzer: %s\n", what);
  abort();
}

void require(bool condition, const char* what) {
  if (!condition) {
    fail(what);
  }
}

struct Input {
  const uint8_t* bytes;
  int32_t length;
  int32_t lastNumber;
};

void checkLine(void* context, const SettingsLine& line) {
  Input& input = *static_cast<Input*>(context);
  require(line.number > input.lastNumber, "lines are reported in order, once each");
  input.lastNumber = line.number;
  require(
      line.keyStart >= 0 && line.keyLength >= 0 && line.keyStart + line.keyLength <= input.length,
      "the key lies in the bytes");
  require(line.valueStart >= 0 && line.valueLength >= 0 &&
              line.valueStart + line.valueLength <= input.length,
          "the value lies in the bytes");
  require(line.setting >= -1 && line.setting < settingCount, "a setting of the table");
  const bool needsSetting =
      line.verdict == SettingsVerdict::applied || line.verdict == SettingsVerdict::badValue ||
      line.verdict == SettingsVerdict::emptyValue || line.verdict == SettingsVerdict::valueTooLong;
  require(!needsSetting || line.setting >= 0, "a value's verdict names its setting");
  require(line.verdict != SettingsVerdict::unknownKey || line.setting < 0,
          "an unknown key names no setting");
  require(line.verdict != SettingsVerdict::valueTooLong || line.valueLength > longestSettingsValue,
          "a value too long is longer than the longest");
  require(line.verdict != SettingsVerdict::nothing, "blank lines are not reported");
}

Input served{};
size_t servedPosition = 0;

}  // namespace

bool platformOpenFile(const char* path, PlatformFile* file) {
  if (strcmp(path, pilotSettingsPath) != 0) {
    return false;
  }
  servedPosition = 0;
  file->handle = 1;
  file->bytesLeft = -1;
  return true;
}

// Odd-sized reads, so that the reader's loop is what gathers the bytes.
int32_t platformReadFile(PlatformFile*, uint8_t* buffer, int32_t capacity) {
  const size_t left = static_cast<size_t>(served.length) - servedPosition;
  size_t count = left < static_cast<size_t>(capacity) ? left : static_cast<size_t>(capacity);
  count = count > 777 ? 777 : count;
  memcpy(buffer, served.bytes + servedPosition, count);
  servedPosition += count;
  return static_cast<int32_t>(count);
}

void platformCloseFile(PlatformFile*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) {
    return 0;
  }
  const int32_t length = static_cast<int32_t>(size);
  for (int truncated = 0; truncated < 2; ++truncated) {
    Input input{data, length, 0};
    PilotSettings settings{false, false, false, false};
    parseSettings(data, length, truncated != 0, &settings, checkLine, &input);
  }
  served = Input{data, length, 0};
  readPilotSettings(pilotSettingsPath);
  const int32_t within = length < settingsFileCapacity ? length : settingsFileCapacity;
  PilotSettings expected{false, false, false, false};
  parseSettings(data, within, length > settingsFileCapacity, &expected, nullptr, nullptr);
  require(memcmp(&expected, &pilotSettings, sizeof expected) == 0,
          "the reader applies what the parse of the bytes within its limit gives");
  return 0;
}

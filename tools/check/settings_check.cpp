// The check of a settings file: the module's reader run over its bytes, every line it ignores
// told with its line number and what to write instead.
#include "tools/check/settings_check.h"

#include <algorithm>
#include <utility>

#include "tools/check/message_texts.h"

namespace {

// `start` and `length` count bytes into `bytes` and are not checked here, so they must be offsets
// the reader took from this same text.
std::string quoted(const std::string& bytes, int32_t start, int32_t length) {
  return quotedFileText(bytes.data() + start, length);
}

// Joins the keys for a sentence: three keys a, b and c give "a, b and c". The test for the first
// key comes before the test for the last, so a lone key gets no " and ".
std::string settingNames() {
  std::string names;
  for (int32_t k = 0; k < settingCount; ++k) {
    names += std::string(k == 0 ? "" : k + 1 == settingCount ? " and " : ", ") + settingRows[k].key;
  }
  return names;
}

std::string exampleLine() {
  return std::string(settingRows[0].key) + " = " + settingRows[0].onValue;
}

// An error at `line`: the module ignores that line.
Diagnostic ignoredLine(int32_t line, std::string message, const char* kind) {
  // The braces zero what is not set below, so a finding names a line but no column.
  Diagnostic diagnostic{};
  diagnostic.line = line;
  diagnostic.severity = Severity::error;
  diagnostic.message = std::move(message);
  diagnostic.kind = kind;
  return diagnostic;
}

// What `hearLine` needs, passed through the reader's untyped context pointer. It owns neither
// object, so both must outlive the parse.
struct Findings {
  const std::string* bytes;
  FileCheck* check;
};

std::string messageFor(const std::string& bytes, const SettingsLine& line) {
  // A negative `setting` means the line matched no row; the guard keeps it from indexing
  // `settingRows`.
  const std::string key = line.setting >= 0 ? settingRows[line.setting].key : "";
  const std::string on = line.setting >= 0 ? settingRows[line.setting].onValue : "";
  switch (line.verdict) {
    case SettingsVerdict::unknownKey:
      return words(Text::settingUnknownKey,
                   {line.keyLength > 0 ? quoted(bytes, line.keyStart, line.keyLength) : "\"\"",
                    settingNames()});
    case SettingsVerdict::noEquals:
      return words(Text::settingNoEquals, {exampleLine()});
    case SettingsVerdict::emptyValue:
      return words(Text::settingEmptyValue, {key, on});
    case SettingsVerdict::valueTooLong:
      return words(Text::settingValueTooLong, {key, std::to_string(longestSettingsValue), on});
    case SettingsVerdict::badValue:
      return words(Text::settingBadValue,
                   {key, on, quoted(bytes, line.valueStart, line.valueLength)});
    case SettingsVerdict::nulByte:
      return words(Text::settingNulByte);
    case SettingsVerdict::pastLimit:
      return words(Text::settingPastLimit, {std::to_string(settingsFileCapacity)});
    case SettingsVerdict::nothing:
    case SettingsVerdict::applied:
      break;
  }
  return std::string();
}

const char* kindOf(SettingsVerdict verdict) {
  switch (verdict) {
    case SettingsVerdict::unknownKey:
      return "unknown setting";
    case SettingsVerdict::noEquals:
      return "no equals sign";
    case SettingsVerdict::emptyValue:
      return "empty value";
    case SettingsVerdict::valueTooLong:
      return "value too long";
    case SettingsVerdict::badValue:
      return "bad value";
    case SettingsVerdict::nulByte:
      return "NUL byte";
    // Stands for `pastLimit`. `checkSettingsBytes` compares with this kind to learn whether the
    // reader has already told of the cut.
    default:
      return "past the size limit";
  }
}

void hearLine(void* context, const SettingsLine& line) {
  Findings& findings = *static_cast<Findings*>(context);
  if (line.verdict == SettingsVerdict::applied) {
    return;
  }
  findings.check->diagnostics.push_back(
      ignoredLine(line.number, messageFor(*findings.bytes, line), kindOf(line.verdict)));
}

// The number of the first line that does not lie whole within the bytes the module reads.
int32_t firstLineBeyond(const std::string& bytes, int32_t limit) {
  int32_t number = 1;
  for (int32_t k = 0; k < limit; ++k) {
    if (bytes[static_cast<size_t>(k)] == '\n' ||
        (bytes[static_cast<size_t>(k)] == '\r' && (k + 1 >= static_cast<int32_t>(bytes.size()) ||
                                                   bytes[static_cast<size_t>(k) + 1] != '\n'))) {
      ++number;
    }
  }
  return number;
}

}  // namespace

bool isSettingsFilePath(const std::string& path) {
  // Without this, the subtraction below would wrap round for a shorter path and `substr` would
  // throw.
  if (path.size() < 4) {
    return false;
  }
  std::string extension = path.substr(path.size() - 4);
  // Folds only A to Z, whatever the locale: 'C' is 67 and becomes 99, 'c'.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return extension == ".cfg";
}

FileCheck checkSettingsBytes(const std::string& name, const std::string& bytes, bool cut) {
  FileCheck check;
  check.file = name;
  check.opened = true;
  check.settingsFile = true;
  const bool beyond = cut || bytes.size() > static_cast<size_t>(settingsFileCapacity);
  // The minimum is taken before the cast, so a huge size is never narrowed to `int32_t`.
  const int32_t read =
      static_cast<int32_t>(std::min(bytes.size(), static_cast<size_t>(settingsFileCapacity)));
  Findings findings{&bytes, &check};
  // Every setting starts off, and the reader changes those that the lines apply.
  PilotSettings settings{false, false, false, false};
  parseSettings(reinterpret_cast<const uint8_t*>(bytes.data()), read, beyond, &settings, hearLine,
                &findings);
  // Only the last finding is looked at, since a line cut by the limit is the last one the reader
  // meets.
  const bool cutMidLine = !check.diagnostics.empty() &&
                          check.diagnostics.back().kind == kindOf(SettingsVerdict::pastLimit);
  // When the limit falls between lines, the reader has no line to blame, so the first unread one
  // is told here; the cut is thus told once.
  if (beyond && !cutMidLine) {
    check.diagnostics.push_back(
        ignoredLine(firstLineBeyond(bytes, read),
                    words(Text::settingPastLimit, {std::to_string(settingsFileCapacity)}),
                    kindOf(SettingsVerdict::pastLimit)));
  }
  check.settings = settings;
  return check;
}

std::string settingsFigures(const FileCheck& check) {
  std::string applied;
  for (int32_t k = 0; k < settingCount; ++k) {
    const SettingRow& row = settingRows[k];
    // `field` is a pointer to a member of the settings, so one loop reads them all, and settings
    // no line named are listed too, with their off value.
    applied += std::string(k == 0 ? "" : ", ") + row.key + " = " +
               (check.settings.*row.field ? row.onValue : settingOffValue);
  }
  const int errors = check.count(Severity::error);
  return words(Text::settingsFigures,
               {applied, std::to_string(errors) + (errors == 1 ? " error" : " errors")});
}

// The pilot's settings: what the module does beyond its plain checklist display, each switched on
// by a line of one small file beside the checklists, Checklist\Tarnwick.cfg. Without the file, or
// with every setting off, the module behaves as it always has.
//
// The file is plain `key = value` lines, `;` starting a comment, keys and values in any case. It is
// read once at start into fixed storage and no further than settingsFileCapacity bytes; a line the
// reader cannot take is ignored and the others still apply. The reader reports each line it reads
// to a listener, so that `tarnwick check` tells an author the same verdict the module acts on.
#pragma once

#include <stdint.h>

struct PilotSettings {
  bool nextItemMarked;  // NextItem = marked: the item "OK!" checks next stands out
  bool undo;            // Undo = on: the fifth button, UND, unchecks the last checked item
  bool completeShown;   // Complete = shown: a finished section and checklist are said
  bool keepPlace;       // KeepPlace = on: a saved flight keeps the place in the checklist
};

// Every setting off, as at module start; readPilotSettings sets them from the file.
extern PilotSettings pilotSettings;

// The settings file, beside the checklists, with the host's folder separator.
constexpr char pilotSettingsPath[] = "Checklist\\Tarnwick.cfg";

// The most bytes of the file that are read; a longer file's lines past it do not apply.
constexpr int32_t settingsFileCapacity = 4096;
// The longest value a setting takes; a longer one is no value of any setting.
constexpr int32_t longestSettingsValue = 16;

// One setting: its key, the value that switches it on (every setting takes "off" too) and the
// field it sets. The shipped Checklist/Tarnwick.cfg names each, off, under a comment of its own.
struct SettingRow {
  const char* key;
  const char* onValue;
  bool PilotSettings::*field;
};

constexpr char settingOffValue[] = "off";

constexpr SettingRow settingRows[] = {
    {"NextItem", "marked", &PilotSettings::nextItemMarked},
    {"Undo", "on", &PilotSettings::undo},
    {"Complete", "shown", &PilotSettings::completeShown},
    {"KeepPlace", "on", &PilotSettings::keepPlace},
};
constexpr int32_t settingCount = sizeof(settingRows) / sizeof(settingRows[0]);

// What the reader made of one line of the file.
enum class SettingsVerdict {
  nothing,       // blank or a comment
  applied,       // a setting set to one of its values
  unknownKey,    // no setting has this key (an empty key included)
  noEquals,      // text, but no "="
  emptyValue,    // nothing after "="
  valueTooLong,  // a value longer than longestSettingsValue
  badValue,      // a value the setting does not take
  nulByte,       // a NUL byte in the line
  pastLimit,     // the line runs past the bytes that are read
};

struct SettingsLine {
  int32_t number;  // counted from 1
  SettingsVerdict verdict;
  int32_t setting;  // the row of settingRows the key names, or -1
  // Where the key and the value lie in the bytes read (lengths 0 where there is none).
  int32_t keyStart;
  int32_t keyLength;
  int32_t valueStart;
  int32_t valueLength;
};

// Hears of every line that is not `nothing`, in file order.
typedef void (*SettingsListener)(void* context, const SettingsLine& line);

// Reads `length` bytes of a settings file into `settings`, which holds the values to start from.
// `truncated` says that the file goes on past these bytes: its last line, unless it ends here,
// is then not applied. `listener` may be null.
void parseSettings(const uint8_t* bytes, int32_t length, bool truncated, PilotSettings* settings,
                   SettingsListener listener, void* context);

// Sets pilotSettings from the file at `path` with the module's file layer: every setting off, then
// each good line applied. A file that cannot be opened or read leaves every setting off. Gives
// whether the file was read.
bool readPilotSettings(const char* path);

// What the module will make of a settings file (Checklist\Tarnwick.cfg): each line it ignores,
// with why, and the settings it applies, from the module's own reader.
#pragma once

#include <string>

#include "tools/check/checklist_check.h"

// Whether `path` names a settings file rather than a checklist: its extension is .cfg, in any case.
bool isSettingsFilePath(const std::string& path);

// The check of a settings file's bytes; `cut` tells that the file went on past them.
FileCheck checkSettingsBytes(const std::string& name, const std::string& bytes, bool cut);

// The summary line's words after "FILE: ": the settings applied and the count of findings.
std::string settingsFigures(const FileCheck& check);

// The code page the cockpit draws in: the host draws every byte through the Windows ANSI code
// page, Windows-1252 on western systems, while most editors save UTF-8.
#pragma once

#include <stddef.h>

#include <string>

struct CodePageConversion {
  bool converted = false;
  std::string bytes;    // the Windows-1252 text when converted
  size_t failedAt = 0;  // otherwise: offset in the input of the character that stopped it
  std::string reason;   // and why, for the author
};

// Converts valid UTF-8 to Windows-1252 with the system's tables. A character Windows-1252 lacks
// stops the conversion: no system's own substitute is ever written, since the systems' differ
// (a likeness comes from our own table, tools/authoring/likeness.h, before the conversion).
CodePageConversion utf8ToWindows1252(const std::string& utf8);

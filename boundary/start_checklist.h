// The checklist the module loads at start, named once for the module, the stand-in and their help.
#pragma once

// A macro as well as a constant, so that a help text can hold the name inside its literal.
#define TARNWICK_START_CHECKLIST_NAME "spccheck.txt"

// Its name in the folder Checklist, and its path from the host's working folder as the module
// opens it (a Windows path, which the POSIX platform layer reads with its own separator).
constexpr char startChecklistName[] = TARNWICK_START_CHECKLIST_NAME;
constexpr char startChecklistPath[] = "Checklist\\" TARNWICK_START_CHECKLIST_NAME;

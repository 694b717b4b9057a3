// How the result of a check is written: lines an author and an editor can read, or one JSON
// document for other programs.
#pragma once

#include <ostream>
#include <vector>

#include "tools/check/checklist_check.h"

// FILE:LINE: severity: message for each diagnostic, then the file's figures and sections.
void printCheckText(const FileCheck& check, std::ostream& out);

// Every file of the run in one JSON document, written as the run goes, so that its memory does
// not grow with the number of files: the head with the display width, each file's record as it
// is checked, and the tail with the run's exit status.
void beginCheckJson(const CheckSettings& settings, std::ostream& out);
void printCheckJsonFile(const FileCheck& check, bool first, std::ostream& out);
void endCheckJson(int exitStatus, bool anyFile, std::ostream& out);

// How the result of a check is written: lines an author and an editor can read, or one JSON
// document for other programs.
#pragma once

#include <ostream>
#include <vector>

#include "tools/check/checklist_check.h"

// FILE:LINE: severity: message for each diagnostic, then the file's figures and sections.
void printCheckText(const FileCheck& check, std::ostream& out);

// Every file of the run in one document, with the run's display width and exit status.
void printCheckJson(const std::vector<FileCheck>& checks, const CheckSettings& settings,
                    int exitStatus, std::ostream& out);

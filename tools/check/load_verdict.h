// Why the module would not load a checklist file, in words for people: the one wording that
// `tarnwick check` and `tarnwick run`'s status line share.
#pragma once

#include <string>

#include "document/checklist_document.h"

// "no marker line: ...", "too many lines: more than 499 stored lines", ...; empty for `loaded`.
std::string loadOutcomeWords(LoadOutcome outcome);

// Why the module would not load a checklist file, in words for people: the one wording that
// `tarnwick check` and `tarnwick run`'s status line share.
#pragma once

#include <string>

#include "document/checklist_document.h"

// "no marker line", "too many lines (more than 499 stored lines)", ...; empty for `loaded`.
std::string loadOutcomeWords(LoadOutcome outcome);

// Why `path` (a native path) does not load: "missing", "not a regular file", the system's reason
// for an open that fails otherwise, or "refused: " and the outcome's words, found by loading it
// with the module's own loader into this program's copy of the document. Empty when it loads.
// Opens without blocking, so a FIFO or a device is answered at once.
std::string whyNotLoaded(const std::string& path);

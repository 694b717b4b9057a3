// Why a checklist file did not load, for `tarnwick run`'s status line.
#pragma once

#include <string>

// Why `path` (a native path) does not load: "missing", "not a regular file", the system's reason
// for an open that fails otherwise, or "refused: " and check's words for the outcome, found by
// loading it with the module's own loader into this program's copy of the document (the module's
// shown checklist is not touched). Empty when it loads. Opens without blocking, so a FIFO or a
// device is answered at once.
std::string whyNotLoaded(const std::string& path);

// Writing a file so that it is either the old one or the whole new one, never half of either.
#pragma once

#include <string>

// Writes `bytes` to a temporary file in the target's folder, flushes it to the disk and renames it
// over `target`. On failure the target is as it was, the temporary file is gone, and `reason`
// says what failed in the system's words. A target that exists keeps its permissions.
bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason);

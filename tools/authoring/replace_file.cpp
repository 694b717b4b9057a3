// Replacing a file whole from bytes in memory, on either platform's replacement.
#include "tools/authoring/replace_file.h"

// Null unless something sets it, and stillTheFileRead then skips the call; when set, it gets the
// replacement as it stands just before the unchanged check.
void (*beforeRenameHook)(const Replacement& replacement) = nullptr;

bool beginReplacement(const std::string& path, Replacement* replacement, std::string* reason) {
  *replacement = Replacement();
  // A refused empty path leaves the replacement in its fresh state, with no temporary file to
  // remove; only `why` is filled.
  if (path.empty()) {
    replacement->why = "an empty name names no file";
    *reason = "an empty name names no file";
    return false;
  }
  if (!findReplacedFile(path, &replacement->target, reason)) {
    replacement->why = *reason;
    return false;
  }
  return beginReplacementOfTarget(replacement, reason);
}

bool stillTheFileRead(Replacement* replacement, std::string* reason) {
  if (beforeRenameHook != nullptr) {
    beforeRenameHook(*replacement);
  }
  // The check comes after the hook, so a change the hook makes to the target is seen here.
  if (replacement->mustBeUnchanged && !unchangedSinceRead(*replacement, reason)) {
    abandonReplacement(replacement);
    return false;
  }
  return true;
}

bool replaceFile(const std::string& target, const std::string& bytes, std::string* reason) {
  Replacement replacement;
  if (!beginReplacement(target, &replacement, reason)) {
    return false;
  }
  // A failed write leaves the temporary file to be removed here, while a failed commit removes its
  // own.
  if (!writeReplacement(&replacement, bytes.data(), bytes.size(), reason)) {
    abandonReplacement(&replacement);
    return false;
  }
  return commitReplacement(&replacement, reason);
}

bool refuseReplacing(const std::string& target, const char* kind, Replacement* replacement,
                     std::string* reason) {
  // `why` leaves the path out and `reason` names it, so a caller can put its own words before
  // `why`.
  replacement->why = std::string("it is ") + kind + ", not a regular file, the only kind replaced";
  *reason = target + " is " + kind + ", not a regular file, the only kind replaced";
  return false;
}

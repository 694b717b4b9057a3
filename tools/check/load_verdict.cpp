// The words for a load's outcome, and the diagnosis of a file the module did not load.
#include "tools/check/load_verdict.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/limits.h"

std::string loadOutcomeWords(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::loaded:
      return "";
    case LoadOutcome::noStorage:
      return "no memory for the checklist";
    case LoadOutcome::cannotOpen:
      return "cannot be opened";
    case LoadOutcome::readError:
      return "a read error before its end";
    case LoadOutcome::tooManyLines:
      return "too many lines (more than " + std::to_string(maxStoredLines) + " stored lines)";
    case LoadOutcome::tooMuchText:
      return "too much text (more than " + std::to_string(maxStoredCharacters) +
             " characters of stored lines)";
    case LoadOutcome::tooManySections:
      return "too many sections (more than " + std::to_string(sectionCapacity) + ")";
    case LoadOutcome::noMarkerLine:
      return "no marker line (a line with an underscore after the six heading lines)";
  }
  return "an unknown outcome";
}

namespace {

// The reason the file cannot be read at all, or empty when it is a regular file we can open.
std::string openFailure(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    return errno == ENOENT ? std::string("missing") : std::string(strerror(errno));
  }
  struct stat status;
  const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  close(descriptor);
  return regular ? std::string() : std::string("not a regular file");
}

}  // namespace

std::string whyNotLoaded(const std::string& path) {
  const std::string failure = openFailure(path);
  if (!failure.empty()) {
    return failure;
  }
  if (!createDocumentStorage()) {
    return loadOutcomeWords(LoadOutcome::noStorage);
  }
  const LoadOutcome outcome = loadChecklistWithOutcome(path.c_str());
  return outcome == LoadOutcome::loaded ? std::string() : "refused: " + loadOutcomeWords(outcome);
}

// The diagnosis of a checklist file that the module did not load.
#include "sim/program/load_diagnosis.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/checklist_document.h"
#include "tools/check/load_verdict.h"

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

// The diagnosis of a checklist file that the module did not load.
#include "cockpit/program/load_diagnosis.h"

#include "document/checklist_document.h"
#include "tools/authoring/regular_file.h"
#include "tools/check/load_verdict.h"

namespace {

// The reason the file cannot be read at all, or empty when it is a regular file we can open.
std::string openFailure(const std::string& path) {
  RegularFile file = openRegularFile(path);
  closeRegularFile(&file);
  switch (file.fault) {
    case FileFault::none:
      return std::string();
    case FileFault::missing:
      return "missing";
    case FileFault::folder:
    case FileFault::notRegular:
      return "not a regular file";
    default:
      return file.reason;
  }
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
